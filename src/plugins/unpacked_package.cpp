/*
 * Construction unpacks the package; destruction deletes the folder, even when the report holds a
 * failure.
 */
#include "plugins/unpacked_package.h"

#include "platform/file_ops.h"
#include "plugins/unpack_folder.h"

namespace hangar {

// `folder_` must stay declared before `report_`, whose initializer reads it.
UnpackedPackage::UnpackedPackage(std::string_view package, std::string_view temp_root)
    : folder_(NewUnpackFolder(temp_root)), report_(ZipUnpacker().Unpack(package, folder_)) {}

UnpackedPackage::~UnpackedPackage() { DeleteTree(folder_); }

}  // namespace hangar
