/*
 * Builds the captions, text boxes and two-column name lists of dialogs. NameCombo gives a combo
 * its own tree view and item model; AddNameItem and FitNameColumns cast back to those types, so
 * they need a combo made there. Items are added first and the columns fitted afterwards.
 */
#include "widgets/DialogFields.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QLineEdit* TextEdit(const char* objectName, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* NameCombo(const char* objectName, const NameComboStyle& style, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    if (style.typing) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    auto* view = new QTreeView(combo);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    if (!style.titles)
        view->header()->hide();
    view->header()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* model = new QStandardItemModel(0, 2, combo);
    if (style.titles)
        model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
    combo->setModel(model);
    combo->setView(view);
    combo->setModelColumn(0);
    // The closed box is sized by the character count set next instead of by its items, so a long
    // name does not widen the dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(style.minimumContentsLength);
    return combo;
}

void AddNameItem(QComboBox* combo, int nameId, const QString& name, const QString& typeName) {
    auto* model = static_cast<QStandardItemModel*>(combo->model());
    auto* nameItem = new QStandardItem(name);
    // The id sits on the name item because itemData reads from the combo's model column, which is
    // 0.
    nameItem->setData(nameId, Qt::UserRole);
    model->appendRow({nameItem, new QStandardItem(typeName)});
}

void FitNameColumns(QComboBox* combo) {
    auto* view = static_cast<QTreeView*>(combo->view());
    view->resizeColumnToContents(0);
    // A name column fitted to 120 becomes 132; with a type column of 60 the view is then at least
    // 192 wide plus scroll bar and frame.
    view->setColumnWidth(0, view->columnWidth(0) + 12); // a gap before the type
    view->resizeColumnToContents(1);
    view->setMinimumWidth(view->columnWidth(0) + view->columnWidth(1) +
                          view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth());
}

// An index outside the list yields an invalid QVariant, which converts to 0, so an item stored
// with id 0 cannot be told from no item.
int NameIdAt(const QComboBox* combo, int index) {
    return combo->itemData(index, Qt::UserRole).toInt();
}
