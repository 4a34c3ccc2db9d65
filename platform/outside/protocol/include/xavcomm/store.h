// The protocol store: one text file per protocol (its whole text) in a folder, by default
// <root>/protocols, shared by every process. Protocol names are trimmed and matched without case,
// for the letters of every script (the file is named after the name in upper case, "NAME.txt";
// a file of a store made when only A-Z were matched so is found under its name in any case).
// A run's use of a protocol and the protocol tool's changes of it exclude each other
// (ProtocolUse). Every change takes a lock on the folder (win::FolderLock: exclusive; reads and
// listings take it shared) and writes the file the way every file is written (win::AtomicFile):
// the user's own protocol is replaced whole by a temporary of its own, and a colleague's that the
// group may write is written in place and stays its owner's, since in the sticky folder of a
// shared root no user replaces, renames or removes another's file. So processes that change one
// protocol at once lose nothing, and a read sees a whole file. A protocol is made new by its user
// (O_EXCL, with the user's mode and a sharing group's bits) and removed only by its owner. A
// protocol parsed once is read again only when its file changed. The temporary files of a change
// that never ended are removed by the next change. The name counter is a record of the store's
// own file (".store"). A replacement waits for the disk, except the first content of a protocol
// of the user's own that held nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xavcomm/protocol.h"

namespace xavcomm {

// Longest protocol name the store accepts; new names are far shorter (they fit 25 characters).
inline constexpr size_t kMaxNameLength = 200;

// A protocol's use between processes: a run holds it alone from before its program starts until
// the program has ended; a change through the protocol tool shares it with other changes. So a
// protocol in a run takes no change from the tool, and a run does not start on a protocol under
// change. The hold is a record lock on the store's own file (".store", the folder owner's), which
// no other user can move; the system names the process that holds it, and the hold goes with the
// process (a killed run leaves nothing). Two uses in one process exclude each other as two
// processes' do.
class ProtocolUse {
 public:
  ProtocolUse(ProtocolUse&& other) noexcept;
  ProtocolUse& operator=(ProtocolUse&&) = delete;
  ~ProtocolUse();
  // Whether the use was granted. It is also granted without a hold where the store's own file
  // cannot be made (a read-only or full disk): nobody can hold one there either.
  bool granted() const { return granted_; }
  // Refused: whether a run holds the protocol (else changes kept it for too long), and the
  // holding process as the system shows it: its number (0 when not shown), its user's login and
  // its program's name ("" when unknown).
  bool inRun() const { return inRun_; }
  long holderProcess() const { return holderProcess_; }
  const std::string& holderUser() const { return holderUser_; }
  const std::string& holderProgram() const { return holderProgram_; }
  // Refused without a holder: why nothing could be held (the store's own file is missing or
  // another user's, said with who makes it); "" otherwise.
  const std::string& refusal() const { return refusal_; }

 private:
  friend class ProtocolStore;
  ProtocolUse() = default;

  struct Held;
  std::unique_ptr<Held> held_;
  bool granted_ = false;
  bool inRun_ = false;
  long holderProcess_ = 0;
  std::string holderUser_;
  std::string holderProgram_;
  std::string refusal_;
};

class ProtocolStore {
 public:
  // A store over a native folder (created on the first change).
  explicit ProtocolStore(std::string folder);
  // The store of the installation root: <root>/protocols.
  static ProtocolStore atRoot();

  const std::string& folder() const { return folder_; }

  // The stored form of a name: trimmed, every letter in the upper case of its lower case (the
  // system's Unicode tables: "ä-x" and "Ä-X" are one name, as are "ß" and "ẞ"); bytes that are
  // no UTF-8 stay as they are. nullopt for a name the store refuses: empty, longer than
  // kMaxNameLength, starting with ".", or holding a control character, "/" or "\".
  static std::optional<std::string> normalName(std::string_view name);
  // Native path of a protocol's file (for a valid name): "NAME.txt" of its stored form, or the
  // file of a store made before whose name matches it (its letters beyond A-Z in another case).
  std::string filePath(std::string_view name) const;

  // The protocol for a run: held alone until the object ends. Refused at once while another run
  // holds it; changes under way are waited for (win::lockWait at most).
  ProtocolUse useForRun(std::string_view name) const;
  // The protocol for a change through the protocol tool, shared with other changes until the
  // object ends; refused while a run holds it.
  ProtocolUse useForChange(std::string_view name) const;

  // False also when the folder cannot be searched: lastError() then tells why (EACCES), 0 when
  // there is no such protocol.
  bool exists(std::string_view name) const;
  std::optional<Protocol> read(std::string_view name) const;
  // The same, shared with later reads of the unchanged file (no copy).
  std::shared_ptr<const Protocol> readShared(std::string_view name) const;
  // Why an existing protocol's file does not read as a protocol ("line 98: \"=\" expected", or
  // that the file cannot be read); nullopt when it reads or there is no such protocol.
  std::optional<std::string> readError(std::string_view name) const;
  // Names of all protocols, sorted; none when the folder cannot be read, with lastError() at the
  // reason (0 after a listing that could look).
  std::vector<std::string> list() const;

  // Creates a protocol with a new unique name ("XAV" and eight digits) holding `content`.
  std::optional<std::string> create(const Protocol& content = {});
  // A new unique name ("XAV" and eight digits) that no protocol has and no later call gives
  // again, without making a protocol (an identifier for other uses, such as link ids).
  std::optional<std::string> reserveName();
  // Opens a protocol: creates an empty one when none of that name exists. False for a bad name.
  bool open(std::string_view name);
  // Creates or replaces a protocol.
  bool write(std::string_view name, const Protocol& content);
  // Removes a protocol of this user's own (a regular file or a link that this user made); false
  // when there was none, or when it is another user's (lastError() EPERM, win::fileFailure naming
  // the file and its owner): nobody removes a protocol another made.
  bool erase(std::string_view name);
  // Why the last change through this store failed: the system's error number (ENOSPC, EACCES,
  // EROFS, ...), or 0 when no file step failed (a bad name, no such protocol, an unreadable one,
  // a change that answered false) or the change succeeded. Also why the last exists() or list()
  // could not look into the folder.
  int lastError() const { return lastError_; }
  // Read, change, write under one exclusive lock. `change` answers whether to write. False when
  // the protocol does not exist (unless `create`), the name is bad, or `change` answered false.
  bool update(std::string_view name, const std::function<bool(Protocol&)>& change, bool create = false);

 private:
  std::optional<Protocol> readUnlocked(const std::string& normal) const;
  bool writeUnlocked(const std::string& normal, const Protocol& content) const;
  // Makes an empty protocol of a name that has no file yet, new (O_EXCL) and this user's own.
  bool createEmptyUnlocked(const std::string& normal) const;
  std::optional<std::string> newNameUnlocked() const;
  ProtocolUse use(std::string_view name, bool run) const;

  // Removes the temporary files of changes that never ended (a process killed while writing);
  // called under the folder's exclusive lock, once per folder and process.
  void removeStaleTemporaries() const;
  // Notes the outcome of a change for lastError(): errno when `ok` is false.
  bool noted(bool ok, bool fileStep) const;

  std::string folder_;
  mutable int lastError_ = 0;
};

}  // namespace xavcomm
