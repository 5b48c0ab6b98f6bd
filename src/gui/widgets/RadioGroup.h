#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace qv {

// A framed group of radio buttons with one selected item, addressed by index.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& caption, const QStringList& items, int itemIndex, QWidget* parent);
  int itemIndex() const;
  void setItemIndex(int index);
  QAbstractButton* item(int index) const;

 signals:
  // The user clicked an item (not emitted by setItemIndex).
  void clicked();

 private:
  QButtonGroup* group_;
};

}  // namespace qv
