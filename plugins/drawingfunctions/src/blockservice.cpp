// The drawing service's blocks: references by block name, the loose contents of library drawings
// (loaded as block definitions through the core's file search) and the attributes of references.
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "adapter/kernelrxsrv.h"
#include "adapter/utilsrxsrv.h"
#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/services.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "doctransaction.h"
#include "drawpaths.h"
#include "services.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

// Places blocks in the working drawing and handles the attributes of references. An insertion
// first looks for a definition of the name and loads a library file only when there is none, so an
// existing definition wins over the file. insertBlock then places one reference and adds its
// attributes, while insertBlockFile clones the definition's entities into the target space and
// leaves no reference. The attribute methods each run in a DocTransaction, which is aborted unless
// end() is reached.
AcDbDatabase* blockDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// A library drawing that cannot be loaded, said with the file and the reason.
void sayNotLoaded(const std::string& file, const std::string& reason) {
  acutPrintf("\nThe library drawing \"%s\" cannot be loaded: %s.", file.c_str(), reason.c_str());
}

// The drawing file found by the core's search becomes the block `blockName` of the working
// drawing. A file that is not found or not read leaves the drawing as it was, and says why.
bool loadBlockDefinition(const std::string& fileName, const std::string& blockName, AcDbObjectId* blockId) {
  TQKernelRxSrv* kernel = tqHostService<TQKernelRxSrv>("TQKernelService");
  AcDbDatabase* db = blockDatabase();
  CString found;
  if (!kernel || !db) return false;
  if (kernel->findFile(fileName.c_str(), found) != 1) {
    sayNotLoaded(fileName, "there is no such file");
    return false;
  }
  const std::string native = win::nativePath(found.GetString());
  // Read as the host's open reads a drawing; a stream (a device, a FIFO) is no library drawing.
  const std::optional<win::FileInfo> info = win::fileInfo(native);
  std::string fault = info && !info->isDirectory && !info->isRegular ? "it is no regular file (a device or a pipe)"
                                                                       : cad::drawingFileFault(native);
  if (!fault.empty()) {
    sayNotLoaded(native, fault);
    return false;
  }
  // The flags ask for an empty database without a document; readDwgFile needs one built without
  // the default contents.
  auto side = std::make_unique<AcDbDatabase>(false, true);
  // Cleared so that the errno handed to drawingReadFault cannot be left over from an earlier call.
  errno = 0;
  if (side->readDwgFile(found, 0x40, false, nullptr) != Acad::eOk) {
    sayNotLoaded(native, cad::drawingReadFault(side.get(), errno));
    return false;
  }
  AcDbObjectId made;
  // The last argument keeps the source database intact: its objects are cloned, and side is still
  // deleted here.
  if (Acad::ErrorStatus es = db->insert(made, blockName.c_str(), side.get(), true); es != Acad::eOk) {
    sayNotLoaded(native, "it cannot become block \"" + blockName + "\" (" + acadErrorStatusText(es) + ")");
    return false;
  }
  if (blockId) *blockId = made;
  return true;
}

}  // namespace

int XavDrawSrv::insertBlock(const char* name, AcDbObjectId* id, const AcGePoint3d& position, double rotation,
                            double scale) {
  if (!name || !*name) return 0;
  AcDbObjectId block;
  if (!findBlock(name, &block, nullptr) && !loadBlockDefinition(std::string(name) + ".dwg", name, &block)) return 0;
  auto reference = std::make_unique<AcDbBlockReference>(position, block);
  reference->setDatabaseDefaults(blockDatabase());
  reference->setRotation(rotation);
  reference->setScaleFactors(AcGeScale3d(scale, scale, scale));
  AcDbObjectId made;
  // Until the append succeeds the unique_ptr frees the reference on failure; afterwards the
  // database owns it, so it is released and closed, not deleted.
  if (!appendToSpace(reference.get(), &made)) return 0;
  AcDbBlockReference* placed = reference.release();
  if (id) *id = made;
  // Has to come before close(), because attributes are appended to the open reference. The answer
  // is not used: the reference stays and 1 is returned even when this fails.
  addAttributes(placed, nullptr, 1.0);
  placed->close();
  return 1;
}

int XavDrawSrv::insertBlockAds(const char* name, ads_name result, const AcGePoint3d& position, double rotation,
                               double scale) {
  AcDbObjectId id;
  return drawlib::asName(insertBlock(name, &id, position, rotation, scale), id, result);
}

int XavDrawSrv::insertBlockFile(const char* path, AcGePoint3d position, double rotation, AcDbObjectIdArray& result) {
  if (!path || !*path) return 0;
  const drawlib::LibraryPath library = drawlib::libraryPath(path);
  if (library.name.empty()) return 0;
  AcDbObjectId block;
  // The folder plays no part in the lookup, so a file of the same name from another folder gets
  // the definition that is already there.
  if (!findBlock(library.name.c_str(), &block, nullptr) &&
      !loadBlockDefinition(library.folder + library.name + ".dwg", library.name, &block))
    return 0;
  TQRxUtilsSrv* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  TQXavEditSrv* edit = tqHostService<TQXavEditSrv>("TQEditSrv");
  AcDbObjectIdArray contents;
  if (!utils || !edit || !utils->getBlockEntityIds(block, contents)) return 0;
  if (!edit->copyIds(contents, result)) return 0;
  // Move first, then turn about the new place. With position (10,5) and a quarter turn, a point at
  // (1,0) goes to (11,5) and ends at (10,6).
  edit->moveIds(result, AcGePoint3d(0, 0, 0), position);
  edit->rotateIds(result, position, rotation, AcGeVector3d(0, 0, 1));
  return 1;
}

// --- attributes ---------------------------------------------------------------------------------

int XavDrawSrv::addAttributes(AcDbBlockReference* reference, const CMapStringToString*, double textScale) {
  // The map of values is not read: each attribute starts with its definition's text. The caller
  // must hold the reference open for writing.
  drawlib::DocTransaction transaction;
  if (!reference || !transaction) return 0;
  auto* block = AcDbBlockTableRecord::cast(transaction.open(reference->blockTableRecord(), AcDb::kForRead));
  if (!block) return 0;
  // Definition coordinates are taken from the block's base point.
  const AcGeMatrix3d transform =
      reference->blockTransform() * AcGeMatrix3d::translation(-block->origin().asVector());
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it) != Acad::eOk) return 0;
  std::unique_ptr<AcDbBlockTableRecordIterator> walk(it);
  for (walk->start(); !walk->done(); walk->step()) {
    AcDbObjectId entityId;
    walk->getEntityId(entityId);
    auto* definition = AcDbAttributeDefinition::cast(transaction.open(entityId, AcDb::kForRead));
    // Other entities cast to null. A constant attribute is displayed from the definition and needs
    // no copy on the reference.
    if (!definition || definition->isConstant()) continue;
    auto* attribute = new AcDbAttribute;
    attribute->setPropertiesFrom(definition);
    attribute->setInvisible(definition->isInvisible());
    attribute->setNormal(reference->normal());
    // With a base point of (2,0), a definition point (3,1) becomes (1,1) before the block
    // transform is applied.
    attribute->setPosition(transform * definition->position());
    attribute->setHeight(definition->height() * textScale);
    attribute->setRotation(definition->rotation() + reference->rotation());
    attribute->setTag(definition->tagConst());
    attribute->setFieldLength(definition->fieldLength());
    attribute->setHorizontalMode(definition->horizontalMode());
    attribute->setAlignmentPoint(transform * definition->alignmentPoint());
    attribute->setTextString(definition->textStringConst());
    // A refused attribute has no owner yet and is deleted here. An accepted one belongs to the
    // reference and is closed by hand, as it was not opened through the transaction.
    if (reference->appendAttribute(attribute) != Acad::eOk) {
      delete attribute;
      return 0;
    }
    attribute->close();
  }
  return transaction.end();
}

int XavDrawSrv::addAttributesById(AcDbObjectId reference, const CMapStringToString* values, double textScale) {
  drawlib::DocTransaction transaction;
  if (!transaction) return 0;
  // Opened for writing, the default of open(). addAttributes nests its own transaction in this
  // one, so its changes last only if the outer end() succeeds too.
  auto* opened = AcDbBlockReference::cast(transaction.open(reference));
  if (!opened) return 0;
  const int added = addAttributes(opened, values, textScale);
  if (!added) return 0;
  return transaction.end();
}

int XavDrawSrv::setAttributeValues(AcDbObjectId reference, const CMapStringToString& values) {
  drawlib::DocTransaction transaction;
  TQRxUtilsSrv* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  if (!transaction || !utils) return 0;
  auto* opened = AcDbBlockReference::cast(transaction.open(reference, AcDb::kForRead));
  AcDbVoidPtrArray attributes;
  if (!opened || !utils->getAttributes(transaction.transaction(), opened, &attributes)) return 0;
  for (void* pointer : attributes) {
    auto* attribute = static_cast<AcDbAttribute*>(pointer);
    CString value;
    if (values.IsEmpty() || !values.Lookup(attribute->tagConst(), value)) continue;
    // Only attributes whose tag is in the map are upgraded from read to write. One that refuses is
    // passed over, and the call can still answer 1.
    if (attribute->upgradeOpen() == Acad::eOk) attribute->setTextString(value);
  }
  return transaction.end();
}

int XavDrawSrv::getAttributeValue(AcDbObjectId reference, const char* tag, CString& value) {
  drawlib::DocTransaction transaction;
  TQRxUtilsSrv* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  if (!transaction || !utils || !tag) return 0;
  auto* opened = AcDbBlockReference::cast(transaction.open(reference, AcDb::kForRead));
  AcDbVoidPtrArray attributes;
  if (!opened || !utils->getAttributes(transaction.transaction(), opened, &attributes)) return 0;
  for (void* pointer : attributes) {
    const auto* attribute = static_cast<const AcDbAttribute*>(pointer);
    if (std::strcmp(attribute->tagConst(), tag) != 0) continue;
    // Copied before end(), while the attribute that owns the text is still open. The first
    // matching tag wins; without a match the caller's value is untouched.
    value = attribute->textStringConst();
    transaction.end();
    return 1;
  }
  transaction.end();
  return 0;
}
