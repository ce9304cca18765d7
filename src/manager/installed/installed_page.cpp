#include "manager/installed/installed_page.h"

#include <QApplication>
#include <QPointer>
#include <cstddef>
#include <utility>

#include "manager/installed/installed_list_reader.h"
#include "ui/qt_text.h"
#include "ui/ui_thread.h"

namespace hangar {

InstalledPage::InstalledPage(const Settings& settings, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      dialogs_(dialogs),
      page_label_(new QLabel(QStringLiteral("0/0"), this)),
      notice_(new QLabel(this)),
      previous_(new QPushButton(QStringLiteral("上一页"), this)),
      next_(new QPushButton(QStringLiteral("下一页"), this)) {
  for (int k = 1; k <= InstalledListModel::kSlots; ++k) {
    auto* slot = new InstalledSlot(k, this);
    slots_[static_cast<std::size_t>(k - 1)] = slot;
    connect(slot, &InstalledSlot::UninstallClicked, this,
            [this, k] { emit UninstallRequested(k); });
    connect(slot, &InstalledSlot::SwitchOffClicked, this,
            [this, k] { emit SwitchOffRequested(k); });
    connect(slot, &InstalledSlot::SwitchOnClicked, this, [this, k] { emit SwitchOnRequested(k); });
  }
  previous_->setObjectName(QStringLiteral("按钮_上一页"));
  previous_->setGeometry(264, 488, 72, 24);
  page_label_->setObjectName(QStringLiteral("标签_页数"));
  page_label_->setGeometry(346, 492, 88, 16);
  page_label_->setAlignment(Qt::AlignCenter);
  // Where the first entry would be: it is shown only when the list is empty.
  notice_->setObjectName(QStringLiteral("标签_空列表说明"));
  notice_->setGeometry(24, 24, 752, 48);
  notice_->setWordWrap(true);
  notice_->hide();
  next_->setObjectName(QStringLiteral("按钮_下一页"));
  next_->setGeometry(456, 488, 72, 24);

  connect(next_, &QPushButton::clicked, this, [this] {
    if (!model_.NextPage()) return;
    ShowSlots();
    ShowPageButtons();
  });
  connect(previous_, &QPushButton::clicked, this, [this] {
    if (!model_.PreviousPage()) return;
    ShowSlots();
    ShowPageButtons();
  });
}

void InstalledPage::BuildInstalledList() {
  const int generation = model_.StartBuild();
  ++running_builds_;
  // The worker gets its own copy of the settings handle; the page may be gone when it ends, so
  // it reports to the application object and the page is looked up there.
  work_.Run([settings = settings_, &dialogs = dialogs_, generation,
             page = QPointer<InstalledPage>(this)](std::stop_token) mutable {
    // The list shows as soon as the register is read; the check of the plug-ins' files, which
    // reads every one of them, marks the damaged ones afterwards.
    const auto show_list = [&page, generation](const std::vector<PluginRecord>& listed) {
      PostToUi(qApp, [page, generation, listed]() mutable {
        if (page) page->ShowList(generation, std::move(listed));
      });
    };
    std::optional<std::vector<PluginRecord>> records =
        ReadInstalledList(settings, dialogs, show_list);
    // An empty list says why: a register that cannot be read, or the player's plug-ins recorded
    // under another game version.
    std::string notice;
    if (!records || records->empty()) notice = EmptyListNotice(settings);
    PostToUi(qApp, [page = std::move(page), generation, records = std::move(records),
                    notice = std::move(notice)]() mutable {
      if (page) page->FinishBuild(generation, std::move(records), notice);
    });
  });
}

void InstalledPage::EnablePageButtons() {
  model_.EnablePageButtons();
  ShowPageButtons();
}

void InstalledPage::ShowList(int generation, std::vector<PluginRecord> records) {
  if (!model_.FinishBuild(generation, std::move(records))) return;
  ShowSlots();
  emit ListShown();
}

void InstalledPage::FinishBuild(int generation, std::optional<std::vector<PluginRecord>> records,
                                const std::string& notice) {
  --running_builds_;
  if (model_.IsNewestBuild(generation)) {
    notice_->setText(ToQString(notice));
    notice_->setVisible(!notice.empty());
  }
  if (model_.HasList(generation)) {
    if (records && model_.MarkDamage(generation, *records)) ShowDamage();
  } else if (records) {
    ShowList(generation, std::move(*records));
  }
  emit BuildEnded();
}

void InstalledPage::ShowSlots() {
  const std::vector<PluginRecord>& shown = model_.Shown();
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    if (k < shown.size()) {
      slots_[k]->ShowEntry(shown[k]);
      slots_[k]->show();
    } else {
      slots_[k]->hide();
    }
  }
  page_label_->setText(ToQString(model_.PageLabel()));
}

void InstalledPage::ShowDamage() {
  const std::vector<PluginRecord>& shown = model_.Shown();
  for (std::size_t k = 0; k < shown.size() && k < slots_.size(); ++k) {
    slots_[k]->ShowDamage(shown[k].damage);
  }
}

void InstalledPage::ShowPageButtons() {
  next_->setEnabled(model_.NextEnabled());
  previous_->setEnabled(model_.PreviousEnabled());
}

}  // namespace hangar
