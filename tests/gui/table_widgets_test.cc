// The Qt window against the windows' description: every row's widget of
// every template stands at its rectangle in the dialog units of the
// template's font, the dialog font's units are the system dialog face's
// (1.625 pixels a vertical unit at 96 dpi), and every row is drawn in its
// template's font unless it names the button or list font (so the group
// titles of a page are in the page's font, as in the Win32 window).
#include "gui/table_widgets.h"

#include <QComboBox>
#include <QFontInfo>
#include <QTest>
#include <QWidget>
#include <memory>

#include "app/window/dialog_table.h"
#include "gui/metrics.h"

namespace sektorix {

class TableWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void TheDialogFontsUnitsAreTheDialogFacesOnes() {
    const DialogUnits du(DialogFont());
    QCOMPARE(du.base_y(), DialogFaceHeight(QFontInfo(DialogFont()).pixelSize()));
    if (QFontInfo(DialogFont()).pixelSize() == 11) {  // 8 points at 96 dpi
      QCOMPARE(du.Y(8), 13);
      QCOMPARE(du.Y(400), 650);
    }
    // The page font keeps its face's own height (Courier New and its metric
    // twins: 15 pixels at 10 points and 96 dpi).
    const QFontMetrics page(PageFont());
    QCOMPARE(DialogUnits(PageFont()).base_y(), page.height());
  }

  void EveryRowStandsAtItsRectangleInItsFont() {
    for (const DialogTemplate& dialog : AllDialogs()) {
      QWidget parent;
      TableWidgets table(dialog, &parent);
      const DialogUnits du(TemplateQFont(dialog.font));
      if (dialog.frame != TemplateFrame::kPage)
        QCOMPARE(parent.size(), QSize(du.X(dialog.rect.w), du.Y(dialog.rect.h)));
      QCOMPARE(table.rows().size(), dialog.controls.size());
      for (const auto& [row, widget] : table.rows()) {
        const QString where =
            QString("%1 %2 \"%3\"")
                .arg(QString::fromUtf8(dialog.name.data(), dialog.name.size()))
                .arg(row->id)
                .arg(QString::fromUtf8(row->text.data(), row->text.size()));
        const QRect want = du.Rect(row->rect.x, row->rect.y, row->rect.w, row->rect.h);
        const QRect is = widget->geometry();
        QVERIFY2(is.topLeft() == want.topLeft() && is.width() == want.width(),
                 qPrintable(where));
        // A drop-down's height is its open list's; the box takes its own.
        if (row->kind == ControlKind::kDropDown) {
          QCOMPARE(is.height(), static_cast<QComboBox*>(widget)->sizeHint().height());
        } else {
          QVERIFY2(is.height() == want.height(), qPrintable(where));
        }
        QFont font = row->Has(kButtonFont) ? DialogFont()
                     : row->Has(kListFont) ? PageFont()
                                           : TemplateQFont(dialog.font);
        font.setUnderline(row->kind == ControlKind::kLink);
        QVERIFY2(widget->font() == font, qPrintable(where));
      }
    }
  }
};

}  // namespace sektorix

QTEST_MAIN(sektorix::TableWidgetsTest)
#include "table_widgets_test.moc"
