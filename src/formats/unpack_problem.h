// Why a package did not unpack, and how the player is told.
#pragma once

#include <string>

namespace hangar {

// Why a package did not unpack.
enum class UnpackProblem {
  kNone,
  kNothingNamed,             // no archive or no destination was named
  kMissingArchive,           // the archive does not exist
  kCannotCreateDestination,  // the destination folder could not be made
  kNotZip,                   // the file is no ZIP archive
  kCannotOpen,               // the archive could not be opened
  kCannotReadDirectory,      // its central directory could not be read
  kDamagedArchive,           // an entry's header or position could not be read
  kDamagedData,              // an entry's data does not inflate to its declared size
  kNameOutsideGbk,           // an entry's name has characters GBK cannot write
  kUnsafeName,               // an entry's name leads outside the destination
  kUnsupportedMethod,        // neither stored nor deflated
  kEncrypted,                // encrypted entries are not unpacked
  kTooLarge,                 // an entry declares 2 GB or more
  kCannotCreateFolder,       // a folder of an entry could not be made
  kFolderMissing,            // a file's folder went away
  kDiskFull,                 // the disk had no room for a file
  kCannotCreateFile,         // a file could not be created
  kCannotWriteFile,          // a file could not be written
  kCutShort,                 // an entry after the one that failed, stopped with it
};

// Chinese (UTF-8), for the player: what the problem is.
std::string UnpackProblemText(UnpackProblem problem);

}  // namespace hangar
