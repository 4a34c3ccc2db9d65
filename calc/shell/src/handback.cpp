// The calculation handed back to the host (or cancelled), the shared clipboard protocol, and the
// calls into the parts program's object "Rundholm.CBase".

#include <optional>

#include "automation/automation.h"
#include "forms/dialogs.h"
#include "shell/calc_files.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/consent.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "shell/wizard.h"

namespace Cbase {

namespace {

constexpr const char* kRundholmClass = "Rundholm.CBase";

// A member of the parts program's object called with one text; errors ignored.
automation::Value CallWithText(const char* member, const std::string& text) {
    try {
        if (auto object = GetRundholmObject()) {
            std::vector<automation::Value> args{text};
            return object->call(member, args);
        }
    } catch (const std::exception&) {
    }
    return {};
}

// GetShowType, or nothing when the parts program cannot be reached.
std::optional<int32_t> ShowType() {
    try {
        if (auto object = GetRundholmObject()) {
            std::vector<automation::Value> args;
            return static_cast<int32_t>(automation::toNumber(object->call("GetShowType", args)));
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

void CopyToClipboardProtocol(const std::string& description) {
    try {
        std::string clip = Common::GlobalClipProtocol;
        Protocol::OpenProtocol(clip);
        Protocol::EraseProtocol(clip);
        Protocol::OpenProtocol(clip);
        Protocol::PutKeyWord(clip, "Object", "Object", Common::RequireProgram().ProgramKey());
        Protocol::PutKeyWord(clip, "Object", "Description", description);
        Common::SaveToProtocol("XAVCLIP");
        Protocol::CloseProtocol(clip);
    } catch (const std::exception&) {
    }
}

std::shared_ptr<automation::Object> GetRundholmObject() {
    try {
        return automation::GetObject(kRundholmClass);
    } catch (const std::exception&) {
    }
    try {
        return automation::CreateObject(kRundholmClass);
    } catch (const std::exception&) {
    }
    return nullptr;
}

void ShowDialog(const std::string& protocol) { CallWithText("ShowDialog", protocol); }

void ShowPage(const std::string& page) { CallWithText("ShowPage", page); }

bool IsMeasureDisabled() {
    if (!Settings::IsMeasureEnabled()) return true;
    std::optional<int32_t> type = ShowType();
    return type && (*type & 32) != 0;
}

bool IsShowTypeFlag16Clear() {
    std::optional<int32_t> type = ShowType();
    return !type || (*type & 16) == 0;
}

std::string GetValidViewsFor(const std::string& protocol) {
    return automation::toText(CallWithText("GetValidViewsFor", protocol));
}

}  // namespace Cbase

namespace WizUtils {

namespace {

// A hand-back step: an error is shown as a warning and the next step runs.
template <class F>
void HandBackStep(F step) {
    try {
        step();
    } catch (const std::exception&) {
        Tools0::ShowMessage("Error in rundholm calling", 48, "");
    }
}

}  // namespace

void ReturnToHost() {
    using Common::GlobalProtocolName;
    std::string mark = "0";
    HandBackStep([&] {
        if (!Settings::IsKdxMode(Common::RequireProgram().ProgramKey())) return;
        if (Wizard::GetWizardMode() != 2 || !Common::GlobalNewCalc)
            mark = "1";
        else
            mark = Consent::Agreed(MultiMsg::GetCalcMessage(199), forms::vbYesNo + forms::vbQuestion) ? "1" : "0";
    });
    HandBackStep([&] { Protocol::PutKeyWord(GlobalProtocolName, "CalcData", "IsKDX", mark); });
    HandBackStep([&] {
        if (mark != "1") return;
        Common::GlobalRecalc = true;
        Protocol::PutViewKey(GlobalProtocolName, "MODEL");
    });
    // A calculation that cannot be saved is not handed back: the write error is shown, the
    // protocol closed as it is, and the program ends with a failure.
    try {
        Common::SaveToProtocol(GlobalProtocolName);
    } catch (const Common::ProtocolWriteError& e) {
        Common::ReportFailedSave(e);
        HandBackStep([] { Protocol::CloseProtocol(GlobalProtocolName); });
        return;
    } catch (const std::exception&) {
        Tools0::ShowMessage("Error in rundholm calling", 48, "");
    }
    HandBackStep([] {
        Protocol::PutDDErrCode(GlobalProtocolName, 1);
        Protocol::PutGlobalData(GlobalProtocolName, "OwnerHWND", "");
        Protocol::CloseProtocol(GlobalProtocolName);
    });
    HandBackStep([] { Cbase::ShowDialog(GlobalProtocolName); });
}

void CancelToHost() {
    using Common::GlobalProtocolName;
    HandBackStep([] {
        Protocol::PutDDErrCode(GlobalProtocolName, 0);
        Protocol::PutGlobalData(GlobalProtocolName, "OwnerHWND", "");
        Protocol::CloseProtocol(GlobalProtocolName);
    });
}

}  // namespace WizUtils
