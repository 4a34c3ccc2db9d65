// Protocol: the wrappers of every protocol-library operation the calculation programs use. They
// hand the library blank-filled buffers, cut the results (blanks trimmed, then cut at the first
// NUL), read every value whole (a buffer that a value fills is grown and the call repeated),
// mark the first real data change after an open, and swallow every error.
#pragma once

#include <cstdint>
#include <string>

namespace Protocol {

// Clears the data-changed mark and opens (or creates) the protocol; an empty name creates one
// with a new name, which comes back in name.
void OpenProtocol(std::string& name);
// Whether the protocol exists (no protocol is made).
bool ProtocolExists(const std::string& name);
// Why an existing protocol does not read as a protocol ("line 98: \"=\" expected"): its reads
// find nothing and its changes are not written. Empty when it reads (or does not exist).
std::string GetReadError(const std::string& name);
void CloseProtocol(const std::string& name);
void EraseProtocol(const std::string& name);
// Copies the whole content; an empty destination creates a new protocol named in destination.
void CopyProtocol(const std::string& source, std::string& destination);
// The whole content as one text (also the content of a .cal file).
std::string GetWholeProtocol(const std::string& name);
// Replaces the whole content; 1 when done, 0 (the protocol unchanged) for a text that is not
// protocol text.
int16_t SetWholeProtocol(const std::string& name, const std::string& text);

// The changes this process makes to one protocol while the object lives are written together,
// in one replacement of the protocol's file, when it ends (the process's own reads see them
// meanwhile). Nothing is batched when the protocol does not exist.
class ChangeBatch {
public:
    explicit ChangeBatch(std::string name);
    ~ChangeBatch();
    // Writes the changes now; false when they could not be written (they are then lost, the
    // file as it was; errno says why).
    bool End();
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;

private:
    std::string name_;
    bool open_ = false;
};

// Key names of a section, each followed by ";"; the library's result code.
int16_t GetKeyList(const std::string& name, const std::string& section, std::string& list);
// > 0 when the key exists (value read), 0 when not.
int16_t GetKeyWord(const std::string& name, const std::string& section, const std::string& key, std::string& value);
int16_t PutKeyWord(const std::string& name, const std::string& section, const std::string& key,
                   const std::string& value);
// The parameter's value, or defaultValue when it is missing or empty. unit is passed to the
// library only (8 blanks when empty).
void GetDataParam(const std::string& name, const std::string& parameter, std::string& value, const std::string& unit,
                  const std::string& defaultValue);
// Writes the value; the first change after an open writes [Globals] DataChanged = "1".
int16_t PutDataParam(const std::string& name, const std::string& parameter, const std::string& value,
                     const std::string& unit);
void GetGlobalData(const std::string& name, const std::string& item, std::string& value);
void PutGlobalData(const std::string& name, const std::string& item, const std::string& value);
void GetDataFile(const std::string& name, std::string& file);
void PutDataFile(const std::string& name, const std::string& file);
void PutDDErrCode(const std::string& name, int32_t code);
void EraseSection(const std::string& name, const std::string& section);
void PutViewKey(const std::string& name, const std::string& key);
void GetViewKey(const std::string& name, std::string& key);

}  // namespace Protocol

namespace Common {

// Erases the sections "LinksFrom" and "LinksTo" of a protocol.
void EraseLinkSections(const std::string& name);
// Copies every key of a section from the source protocol to the destination, in list order.
void CopyProtocolSection(const std::string& section, const std::string& source, const std::string& destination);

}  // namespace Common
