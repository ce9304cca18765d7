// A small XML document layer with path addressing ("zeltList/@3/FileList/@2"). It fixes the
// register's bytes on disk: declaration, CR LF and tabs, no final line break.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hangar {

class XmlTree;

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Every operation but Create, Load, LoadFromBytes and Release fails when no tree is held.
  bool Create(std::string_view root_name);
  bool Load(std::string_view file_path);
  bool LoadFromBytes(std::string_view bytes);
  // Writes through a temporary file and a rename.
  bool Save(std::string_view file_path) const;
  // The bytes Save writes; nothing when no tree is held.
  std::optional<std::string> ToBytes() const;
  void Release();

  std::optional<int> ChildCount(std::string_view path) const;
  std::optional<std::string> GetText(std::string_view path) const;
  // `name` "@N" takes the N-th attribute.
  std::optional<std::string> GetAttribute(std::string_view path, std::string_view name) const;
  bool AddChild(std::string_view path, std::string_view name, std::string_view text);
  bool SetAttribute(std::string_view path, std::string_view name, std::string_view value);
  bool Remove(std::string_view path);
  // The child at `from` of the element at `path` moves to `to` (both from 1), among its siblings.
  bool MoveChild(std::string_view path, int from, int to);

 private:
  std::unique_ptr<XmlTree> tree_;
};

}  // namespace hangar
