#include "register_content.h"

#include "formats/xml_document.h"
#include "platform/code_page.h"

namespace hangar::bench {

std::string BenchInstallTime(int i) { return std::to_string(1000000000 + 7919 * i); }

PluginRecord BenchRecord(const GameLayout& layout, int i) {
  const std::string number = std::to_string(i);
  PluginRecord record;
  record.install_time = BenchInstallTime(i);
  record.name = Ansi("坦克世界界面增强插件 ") + number;
  record.image = layout.ZeltFolder() + "\\" + record.name + ".jpg";
  record.version = "1.2." + std::to_string(i % 10);
  record.author = Ansi("坦克世界玩家") + std::to_string(i % 50);
  for (int j = 1; j <= kFilesPerRecord; ++j) {
    record.files.push_back("gui\\flash\\plugin" + number + "\\part" + std::to_string(j) + ".swf");
  }
  return record;
}

std::string BenchRegisterBytes(const GameLayout& layout, int records) {
  XmlDocument document;
  document.Create(kRegisterRoot);
  for (int i = 1; i <= records; ++i) AppendRecord(document, BenchRecord(layout, i));
  return document.ToBytes().value_or("");
}

}  // namespace hangar::bench
