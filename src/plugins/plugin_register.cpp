/*
 * Reads and extends the plug-in register through text paths into an XML document, such as
 * "zeltList/@3/Name", with positions that count from 1. LoadRegisterRecords and
 * ReadRegisterRecords open a document of their own and leave out the file names; the functions
 * that take a document work on one the caller has loaded or created, as OpenRegister does.
 * FindRecordPosition turns an InstallTime into the position that ReadRecord and RecordFiles take.
 * AppendRecord changes the document in memory, so saving is up to its caller.
 */
#include "plugins/plugin_register.h"

#include "formats/xml_document.h"
#include "platform/file_ops.h"

namespace hangar {

namespace {

// The first five fields; the files are left empty.
PluginRecord RecordFields(const XmlDocument& document, int position) {
  // One path text for the five reads: a register of thousands of records is read in a blink only
  // when a record costs no more than its own texts.
  std::string path = RecordPath(position);
  // Each read cuts the text back to this length before it adds a child. For position 3 it is 11,
  // the length of "zeltList/@3", so "/Name" gives way to "/image" instead of being followed by it.
  const std::size_t record_path_size = path.size();
  PluginRecord record;
  record.install_time = document.GetAttribute(path, "InstallTime").value_or("");
  const auto text = [&](std::string_view child) {
    path.resize(record_path_size);
    path += '/';
    path += child;
    return document.GetText(path).value_or("");
  };
  record.name = text("Name");
  record.image = text("image");
  record.version = text("Version");
  record.author = text("Author");
  return record;
}

}  // namespace

std::string RecordPath(int position) {
  return std::string(kRegisterRoot) + "/@" + std::to_string(position);
}

std::string RecordFileListPath(int position) { return RecordPath(position) + "/FileList"; }

std::string RecordFilePath(int position, int file) {
  return RecordFileListPath(position) + "/@" + std::to_string(file);
}

std::optional<std::vector<PluginRecord>> LoadRegisterRecords(std::string_view register_path) {
  if (!PathExists(register_path)) return std::vector<PluginRecord>();
  XmlDocument document;
  if (!document.Load(register_path)) return std::nullopt;
  const std::optional<int> count = document.ChildCount(kRegisterRoot);
  if (!count) return std::nullopt;
  std::vector<PluginRecord> records;
  records.reserve(static_cast<std::size_t>(*count));
  for (int i = 1; i <= *count; ++i) records.push_back(RecordFields(document, i));
  return records;
}

bool OpenRegister(XmlDocument& document, std::string_view register_path, bool create_missing) {
  // A file that exists is loaded even with `create_missing`, so its records are not replaced by an
  // empty document. A created document goes through the same root check as a loaded one.
  const bool opened = create_missing && !PathExists(register_path) ? document.Create(kRegisterRoot)
                                                                   : document.Load(register_path);
  return opened && document.ChildCount(kRegisterRoot).has_value();
}

std::optional<int> FindRecordPosition(const XmlDocument& document, std::string_view install_time) {
  const int count = document.ChildCount(kRegisterRoot).value_or(0);
  for (int i = 1; i <= count; ++i) {
    // A record without the attribute equals no text, not even an empty one, although RecordFields
    // reports its time as "".
    if (document.GetAttribute(RecordPath(i), "InstallTime") == install_time) return i;
  }
  return std::nullopt;
}

PluginRecord ReadRecord(const XmlDocument& document, int position) {
  PluginRecord record = RecordFields(document, position);
  record.files = RecordFiles(document, position);
  return record;
}

void AppendRecord(XmlDocument& document, const PluginRecord& record) {
  document.AddChild(kRegisterRoot, "Package", "");
  // The new element is the last child, so the count taken after adding is its position: 3 when two
  // records were there before. The dereference relies on a readable root, which OpenRegister has
  // checked.
  const int position = *document.ChildCount(kRegisterRoot);
  const std::string path = RecordPath(position);
  document.SetAttribute(path, "InstallTime", record.install_time);
  document.AddChild(path, "Name", record.name);
  document.AddChild(path, "image", record.image);
  document.AddChild(path, "Version", record.version);
  document.AddChild(path, "Author", record.author);
  document.AddChild(path, "FileList", "");
  for (std::size_t i = 0; i < record.files.size(); ++i) {
    document.AddChild(RecordFileListPath(position), "File", "");
    // The list was created empty just above, so the File for index 0 is at position 1, hence i +
    // 1.
    document.SetAttribute(RecordFilePath(position, static_cast<int>(i + 1)), "Name",
                          record.files[i]);
  }
}

std::vector<std::string> RecordFiles(const XmlDocument& document, int position) {
  const int count = document.ChildCount(RecordFileListPath(position)).value_or(0);
  std::vector<std::string> names;
  for (int j = 1; j <= count; ++j) {
    // Leaving an entry out moves the later names up: when the second of three cannot be read,
    // names[1] is the name of File 3, so an index here is no File position.
    if (auto name = document.GetAttribute(RecordFilePath(position, j), "Name")) {
      names.push_back(std::move(*name));
    }
  }
  return names;
}

std::vector<PluginRecord> ReadRegisterRecords(std::string_view register_path) {
  return LoadRegisterRecords(register_path).value_or(std::vector<PluginRecord>());
}

}  // namespace hangar
