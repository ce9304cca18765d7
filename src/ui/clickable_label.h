#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace hangar {

// A label that acts on a press of the left mouse button, like a link.
class ClickableLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void Pressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace hangar
