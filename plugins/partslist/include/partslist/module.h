// The bill-of-materials module itemroll.arx: its application object (start-up, the standards
// map, the questions asked at start and at each drawing load), the per-document exchange record,
// the command table and the module's service TQPBOMSrv.
#pragma once

#include "common/moduleapp.h"
#include "common/pbomsrv.h"
#include "mfc/collections.h"

class CTQBomApp : public CTQModuleApp {
 public:
  // Creates TQPBOMSrv; 1 even when it cannot be made.
  BOOL initServices() override;
  // Binds the link libraries (0 when they cannot be loaded), registers the four classes and the
  // command table, then offers the older configuration once.
  BOOL initApplication() override;
  // The standards map, then the question about old-format bills of the drawing.
  BOOL onLoadDrawing() override;
  // The session ends (also by a signal): every document's request leaves the protocol store.
  BOOL onQuit() override;
  // Unloaded while drawings are open: their requests leave the store.
  BOOL onUnloadApp() override;
  // The classes, the service (while the core still holds the registry) and the command group go.
  int ExitInstance() override;

  // Configuration standard -> the parts program's standard name.
  CMapStringToString m_stdMap;

 private:
  bool m_classesRegistered = false;
};

// The module's application object once it has started; null before.
CTQBomApp* tqBomApp();

// Fills the map from [General] Standards and [StdRHMapping]: an empty item is skipped, a standard
// without a mapping maps to itself; entries are set or replaced, never removed. 0 when the list
// of standards cannot be read (the map is left as it was).
int tqLoadStandardsMapping(CMapStringToString& map);
// The current standard's name for the parts program: its mapping, else the name itself.
CString tqGetRhStandardName();
// When the drawing holds old-format bills and [BomVariables] CONVBOM is not "0", asks message 73;
// No writes CONVBOM "0". 1.
int tqCheckBomConversion();
// Once per start: with [BomVariables] CONVINIFILE empty, offers the older installation's
// configuration file (message 105) and writes CONVINIFILE "1" once asked.
void tqCheckIniConversion();

// --- The per-document exchange record -----------------------------------------------------------

struct BomDocData {
  CMapStringToString keyMap;   // the list editor's row keys -> row ids
  CStringList keyList;
  CString protocolName;        // the exchange protocol of the last request sent from the drawing
  CString editorHandle;        // its list editor's window, kept once the request left the store
};

// The current document's record, made empty on first use and dropped when the document closes
// (its request leaving the protocol store then).
BomDocData& tqGetDocData();
CMapStringToString& tqGetDocKeyMap();
CStringList& tqGetDocKeyList();
CString tqGetDocProtocolName();
// A null text stores the empty text.
void tqSetDocProtocolName(const char* name);
// How many documents have a record now.
int tqDocRecordCount();
// The current document's request leaves the protocol store with its parts (the record keeps no
// name).
void tqEraseDocRequest();
// Every document's request leaves the protocol store with its parts (the records keep no name).
void tqEraseDocRequests();

// --- The command table --------------------------------------------------------------------------

constexpr int kBomCommandCount = 22;
constexpr const char* kBomCommandGroup = "ITEMROLLCOMMAND";
// The command's name by its 0-based position in the table; null outside it.
const char* tqBomCommandName(int index);
// Adds the 22 commands in table order to the group; answers how many the command stack took.
int tqRegisterBomCommands();
// Removes the whole group.
void tqRemoveBomCommands();
// Sends the bill to the list editor for refreshing its parts lists; 1 when sent.
int tqSendBomForRefresh(AcDbObjectId bomId);

// --- The module's service -----------------------------------------------------------------------

class CTQPBOMSrv : public TQPBOMSrv {
 public:
  CTQPBOMSrv() { registerAs("TQPBOMSrv"); }
  int processRequest(const char* protocolName) override;
  void mirrorBalloons(int unused) override;
  int findPartReference(AcDbObjectId* object, AcDbObjectId* partReference) override;
  int replacePartReference(AcDbObjectId* oldObject, AcDbObjectId* partReference, AcDbObjectId* newObject) override;
  void updateRowsForObjects(int* number, AcDbObjectId* entity, AcDbObject* oldObject, AcDbObject* newObject,
                            int apply) override;
  void relinkRows(AcDbObjectId* first, AcDbObjectId* second, AcDbObjectId* entity) override;
};
