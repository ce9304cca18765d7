// The state of the installed plug-ins page without its widgets: the list of pages, the page shown,
// the page buttons' states and the generation of the list builds. Runs on the UI thread only;
// builds hand their results in through FinishBuild.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plugins/plugin_register.h"

namespace hangar {

class InstalledListModel {
 public:
  static constexpr int kSlots = 5;

  // A build starts: PageList is emptied at once. Returns the build's generation number.
  int StartBuild();
  // The result of the build `generation`: the register's records, or nothing when the build
  // ended before reading a register. Only the newest build started counts, so an older build
  // that arrives late cannot overwrite a newer list. True when the result was taken: page 1 is
  // then shown.
  bool FinishBuild(int generation, std::optional<std::vector<PluginRecord>> records);
  // True for the generation of the newest build started.
  bool IsNewestBuild(int generation) const { return generation == generation_; }
  // True when FinishBuild took the list of the build `generation`, and no newer build started.
  bool HasList(int generation) const { return generation == generation_ && listed_; }
  // The records of that list once their files were checked, in the same order: each entry takes
  // its record's damage, and the page shown stays. False when the list is not theirs.
  bool MarkDamage(int generation, const std::vector<PluginRecord>& checked);

  // Shows page n when PageList holds it; otherwise no slot is shown.
  void ShowPage(int n);
  // The page buttons; each returns false when its rule lets nothing happen.
  bool NextPage();
  bool PreviousPage();
  void EnablePageButtons();

  int PageCount() const { return page_count_; }
  int CurrentPage() const { return current_page_; }
  int PageListSize() const { return static_cast<int>(page_list_.size()); }
  // The entries of the visible slots, slot 1 first.
  const std::vector<PluginRecord>& Shown() const { return shown_; }
  const std::string& PageLabel() const { return page_label_; }
  bool NextEnabled() const { return next_enabled_; }
  bool PreviousEnabled() const { return previous_enabled_; }

 private:
  std::vector<std::vector<PluginRecord>> page_list_;
  int page_count_ = 0;
  int current_page_ = 0;
  std::vector<PluginRecord> shown_;
  int shown_page_ = 0;  // the page shown_ copies; 0 for none
  bool listed_ = false;
  std::string page_label_ = "0/0";
  bool next_enabled_ = true;
  bool previous_enabled_ = true;
  int generation_ = 0;
};

}  // namespace hangar
