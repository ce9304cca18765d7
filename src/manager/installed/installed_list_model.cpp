#include "manager/installed/installed_list_model.h"

#include <cstddef>
#include <utility>

namespace hangar {

int InstalledListModel::StartBuild() {
  page_list_.clear();
  listed_ = false;
  return ++generation_;
}

bool InstalledListModel::FinishBuild(int generation,
                                     std::optional<std::vector<PluginRecord>> records) {
  if (generation != generation_ || !records) return false;
  for (std::size_t i = 0; i < records->size(); ++i) {
    if (i % kSlots == 0) page_list_.emplace_back().reserve(kSlots);
    page_list_.back().push_back(std::move((*records)[i]));
  }
  page_count_ = PageListSize();
  ShowPage(1);
  current_page_ = 1;
  listed_ = true;
  return true;
}

bool InstalledListModel::MarkDamage(int generation, const std::vector<PluginRecord>& checked) {
  std::size_t entries = 0;
  for (const std::vector<PluginRecord>& page : page_list_) entries += page.size();
  if (!HasList(generation) || entries != checked.size()) return false;
  auto record = checked.begin();
  for (std::vector<PluginRecord>& page : page_list_) {
    for (PluginRecord& entry : page) entry.damage = (record++)->damage;
  }
  if (shown_page_ >= 1) shown_ = page_list_[static_cast<std::size_t>(shown_page_ - 1)];
  return true;
}

void InstalledListModel::ShowPage(int n) {
  if (n >= 1 && n <= PageListSize()) {
    shown_ = page_list_[static_cast<std::size_t>(n - 1)];
    shown_page_ = n;
  } else {
    shown_.clear();
    shown_page_ = 0;
  }
  page_label_ = std::to_string(n) + "/" + std::to_string(page_count_);
}

bool InstalledListModel::NextPage() {
  if (current_page_ >= page_count_) return false;
  ShowPage(current_page_ + 1);
  if (current_page_ + 1 == page_count_) next_enabled_ = false;
  if (current_page_ + 1 != 1) previous_enabled_ = true;
  ++current_page_;
  return true;
}

bool InstalledListModel::PreviousPage() {
  if (current_page_ < 2) return false;
  ShowPage(current_page_ - 1);
  if (current_page_ - 1 == 1) previous_enabled_ = false;
  if (current_page_ - 1 != page_count_) next_enabled_ = true;
  --current_page_;
  return true;
}

void InstalledListModel::EnablePageButtons() {
  next_enabled_ = true;
  previous_enabled_ = true;
}

}  // namespace hangar
