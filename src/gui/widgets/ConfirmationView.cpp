#include "widgets/ConfirmationView.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include "widgets/ShownCharacters.h"

namespace qv {
namespace {

// Leaves a change within one line off screen unlaid; everything else as a
// plain text edit does it.
class ShownLinesLayout : public QPlainTextDocumentLayout {
 public:
  ShownLinesLayout(QTextDocument* document, const ConfirmationView* view)
      : QPlainTextDocumentLayout(document), view_(view), blocks_(document->blockCount()) {}

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override {
    QTextDocument* doc = document();
    QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
    if (first.isValid() && first == last && doc->blockCount() == blocks_ && !view_->MayShow(first)) {
      first.clearLayout();  // laid out again when it is shown
      return;
    }
    blocks_ = doc->blockCount();
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
  }

 private:
  const ConfirmationView* view_;
  int blocks_;  // the block count the base layout knows
};

}  // namespace

ConfirmationView::ConfirmationView(QWidget* parent) : QPlainTextEdit(parent) {
  auto* document = new QTextDocument(this);
  document->setDocumentLayout(new ShownLinesLayout(document, this));
  setDocument(document);
}

bool ConfirmationView::MayShow(const QTextBlock& block) const {
  return qv::MayShow(this, firstVisibleBlock(), block);
}

}  // namespace qv
