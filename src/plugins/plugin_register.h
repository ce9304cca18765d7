// The installed-plug-in register G\res_zelt\V.xml: one Package element per installed plug-in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

class XmlDocument;

struct PluginRecord {
  std::string install_time;  // all ANSI
  std::string name;
  std::string image;
  std::string version;
  std::string author;
  std::vector<std::string> files;  // relative to G\res_mods\V
  // Not in the register: the manager's list fills it with the files found missing or changed
  // (DamageLines, ANSI); empty when they are whole or cannot be checked.
  std::string damage;
  // Not in the register either: the manager's list holds switched-off plug-ins (disabled_list.h)
  // after the records, in the same form, with this set.
  bool switched_off = false;
};

// Addresses inside the register document; positions count from 1.
inline constexpr std::string_view kRegisterRoot = "zeltList";
// "zeltList/@" + position: one record.
std::string RecordPath(int position);
// The record's path + "/FileList".
std::string RecordFileListPath(int position);
// The record's path + "/FileList/@" + file: one File of the record.
std::string RecordFilePath(int position, int file);

// Every record in file order, with its first five fields (files left empty); a field that cannot
// be read is "". A missing register holds no records; nothing when the file is there but cannot be
// loaded or has a root of another name, which a caller must not take for an empty register.
std::optional<std::vector<PluginRecord>> LoadRegisterRecords(std::string_view register_path);

// Loads the register into `document`, or starts an empty one when there is no file and
// `create_missing`. False when the file is there but cannot be loaded or has a root of another
// name, which takes no record: a caller must not take it for an empty register.
bool OpenRegister(XmlDocument& document, std::string_view register_path, bool create_missing);

// The position (from 1) of the first record of a loaded register whose InstallTime equals the
// text byte for byte.
std::optional<int> FindRecordPosition(const XmlDocument& document, std::string_view install_time);

// The record at `position` of a loaded register, with its files; a field that cannot be read is
// "".
PluginRecord ReadRecord(const XmlDocument& document, int position);

// Adds `record` (its files included) as the register's last record.
void AppendRecord(XmlDocument& document, const PluginRecord& record);

// The readable file names of the record at `position` of a loaded register; an entry whose name
// cannot be read is left out.
std::vector<std::string> RecordFiles(const XmlDocument& document, int position);

// LoadRegisterRecords for callers that treat an unreadable register as one without records.
std::vector<PluginRecord> ReadRegisterRecords(std::string_view register_path);

}  // namespace hangar
