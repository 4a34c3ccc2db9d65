// CalcOLE: starting another calculation program of the family as an automation server (the
// shaft program's key calculation) and preparing the protocol that the called calculation reads.
#pragma once

#include <memory>
#include <string>

namespace automation {
class Object;
}

namespace CalcOLE {

// The server of the calculation named in Calcs.ini ([calcName] CBF = its data file, whose
// calculation 1 names the program). A server of another installation makes the program of this
// one register itself ("-reg", waited for) before a second try. nullptr with a message box when
// it cannot be had.
std::shared_ptr<automation::Object> CreateCalcServer(const std::string& calcName, std::string& dataFile,
                                                     std::string& exeName);
// Opens (an empty name: creates) the protocol and writes the data file ("XAVDATA|" in front of a
// bare name), Standard, Unit and Language "KTR"; then closes it.
void PrepareCalcProtocol(std::string& protocol, const std::string& dataFile, const std::string& standard,
                         const std::string& unit);

// How long the registration of a server may take (milliseconds; tests shorten it).
void SetRegistrationTimeout(unsigned milliseconds);

}  // namespace CalcOLE
