/*
 * Builds one radio button per item and uses the item's position as its button group id, so ids and
 * indexes are interchangeable.
 */
#include "widgets/RadioGroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int itemIndex,
                       QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 4, 4);
  layout->setSpacing(2);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setObjectName(QStringLiteral("%1_item%2").arg(objectName()).arg(i));
    group_->addButton(button, i);
    layout->addWidget(button);
  }
  layout->addStretch();
  setItemIndex(itemIndex);
  connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit clicked(); });
}

// Gives -1 while no button is checked.
int RadioGroup::itemIndex() const { return group_->checkedId(); }

// An index without a button, -1 included, leaves the selection as it was, so this cannot clear it.
void RadioGroup::setItemIndex(int index) {
  if (auto* button = group_->button(index)) button->setChecked(true);
}

QAbstractButton* RadioGroup::item(int index) const { return group_->button(index); }

}  // namespace qv
