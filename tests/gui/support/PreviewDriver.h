#pragma once
// Drives the modal preview window from inside its own loop, for window tests.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "PreviewWindow.h"

namespace qv::test {

// Answers every preview window that opens while it lives: runs the steps inside
// the window's modal loop, then closes the window if the steps left it open.
class PreviewDriver : public QObject {
 public:
  using Steps = std::function<void(PreviewWindow&)>;
  explicit PreviewDriver(Steps steps = {}) : steps_(std::move(steps)) {
    qApp->installEventFilter(this);
  }
  ~PreviewDriver() override { qApp->removeEventFilter(this); }

  int opened() const { return opened_; }
  int lastPageCount() const { return lastPageCount_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* window = qobject_cast<PreviewWindow*>(watched);
    if (window == nullptr) return false;
    ++opened_;
    lastPageCount_ = window->pageCount();
    QPointer<PreviewWindow> guard(window);
    QTimer::singleShot(0, window, [this, guard] {
      if (guard && steps_) steps_(*guard);
      if (guard && guard->isVisible()) guard->reject();
    });
    return false;
  }

 private:
  Steps steps_;
  int opened_ = 0;
  int lastPageCount_ = 0;
};

// Clicks the preview window's tool button named name.
inline void Click(PreviewWindow& w, const char* name) {
  auto* button = w.findChild<QToolButton*>(QString::fromLatin1(name));
  QVERIFY2(button != nullptr, name);
  button->click();
}

}  // namespace qv::test
