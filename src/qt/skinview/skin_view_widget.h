#pragma once
// A skinned window that also outlines every control of its screen and writes its name.

#include "qt/skin_widget.h"

namespace r36 {

class SkinViewWidget : public SkinWidget {
 public:
  using SkinWidget::SkinWidget;
  void ShowControls(const TSkin* skin) { shown_ = skin; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TSkin* shown_ = nullptr;
};

}  // namespace r36
