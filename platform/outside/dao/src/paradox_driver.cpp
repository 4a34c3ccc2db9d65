// Paradox tables through pxlib, mapped as the dBase reader maps its fields: texts trimmed on the
// right, numbers in their shortest text, dates as YYYY-MM-DD, logical values as True/False, and
// blank values as Null. Memo, binary and graphic fields are Null (their .MB file is not read).
// Texts are read in the code page of the header, as Windows-1252 when it gives none.

#include "paradox_driver.h"

// pxlib's header declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <memory>
#include <vector>

#include "folder.h"

namespace dao {
namespace {

// Days of pxlib's serial day numbers before the first day of a Paradox date.
constexpr long kParadoxDateOffset = 1721425;

struct DocDeleter {
    void operator()(pxdoc_t* doc) const {
        PX_close(doc);
        PX_delete(doc);
    }
};

// pxlib reports problems through this handler; the reader answers by the results instead.
void QuietErrors(pxdoc_t*, int, const char*, void*) {}

std::string DateText(long days) {
    int year = 0, month = 0, day = 0;
    PX_SdnToGregorian(days + kParadoxDateOffset, &year, &month, &day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

Value FieldValue(pxdoc_t* doc, const pxfield_t& field, char* data, const FileCodePage& codePage) {
    switch (field.px_ftype) {
        case pxfAlpha: {
            char* text = nullptr;
            if (PX_get_data_alpha(doc, data, field.px_flen, &text) <= 0 || !text) return std::nullopt;
            std::string value = text;
            doc->free(doc, text);
            while (!value.empty() && value.back() == ' ') value.pop_back();
            return codePage.Text(value);
        }
        case pxfShort: {
            short value = 0;
            if (PX_get_data_short(doc, data, field.px_flen, &value) <= 0) return std::nullopt;
            return std::to_string(value);
        }
        case pxfLong:
        case pxfAutoInc: {
            long value = 0;
            if (PX_get_data_long(doc, data, field.px_flen, &value) <= 0) return std::nullopt;
            return std::to_string(value);
        }
        case pxfNumber:
        case pxfCurrency: {
            double value = 0;
            if (PX_get_data_double(doc, data, field.px_flen, &value) <= 0) return std::nullopt;
            return NumberText(value);
        }
        case pxfDate: {
            long days = 0;
            if (PX_get_data_long(doc, data, field.px_flen, &days) <= 0 || days <= 0) return std::nullopt;
            return DateText(days);
        }
        case pxfLogical: {
            char value = 0;
            if (PX_get_data_byte(doc, data, field.px_flen, &value) <= 0) return std::nullopt;
            return std::string(value ? "True" : "False");
        }
        default: return std::nullopt;
    }
}

}  // namespace

Recordset ReadParadox(const std::string& path) {
    std::unique_ptr<pxdoc_t, DocDeleter> doc(PX_new2(QuietErrors, nullptr, nullptr, nullptr));
    if (!doc) Damaged("pxlib could not start");
    if (PX_open_file(doc.get(), path.c_str()) < 0) Damaged("not a Paradox table");
    const int fieldCount = PX_get_num_fields(doc.get());
    const int recordCount = PX_get_num_records(doc.get());
    pxfield_t* fields = PX_get_fields(doc.get());
    if (fieldCount <= 0 || !fields || recordCount < 0) Damaged("the table has no fields");
    float declared = 0;
    const int page = PX_get_value(doc.get(), "codepage", &declared) == 0 ? static_cast<int>(declared) : 0;
    const FileCodePage codePage(page, "code page " + std::to_string(page));
    int recordLength = 0;
    Recordset rs;
    for (int i = 0; i < fieldCount; ++i) {
        if (fields[i].px_flen <= 0) Damaged("a field has no length");
        recordLength += fields[i].px_flen;
        rs.Fields.push_back(codePage.Text(fields[i].px_fname ? fields[i].px_fname : ""));
    }
    std::vector<char> data(static_cast<size_t>(recordLength));
    for (int r = 0; r < recordCount; ++r) {
        if (!PX_get_record(doc.get(), r, data.data())) Damaged("record " + std::to_string(r + 1) + " cannot be read");
        std::vector<Value> record;
        char* at = data.data();
        for (int i = 0; i < fieldCount; ++i) {
            record.push_back(FieldValue(doc.get(), fields[i], at, codePage));
            at += fields[i].px_flen;
        }
        rs.Records.push_back(std::move(record));
    }
    return rs;
}

std::unique_ptr<Database> OpenParadoxFolder(const std::string& folder) {
    return OpenTableFolder(folder, ".db", ReadParadox);
}

}  // namespace dao
