// The splash window of both programs: the animated splash picture with one transparent status
// label near its lower right corner.
#pragma once

#include <QLabel>
#include <QWidget>
#include <string_view>

namespace hangar {

class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  // `size` is the window's outer size; the picture fills it.
  explicit SplashWindow(QSize size, QWidget* parent = nullptr);

  // The status text (ANSI), shown in `透明标签_内容显示`; a text wider than the label, such as
  // a long folder path, is shortened in the middle rather than cut off at the end.
  void SetStatus(std::string_view ansi_text);

 private:
  QLabel* picture_;
  QLabel* status_;
};

}  // namespace hangar
