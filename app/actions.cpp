/*
 * Creates every window command as a QAction owned by the given parent, each with a translated
 * caption, an optional shortcut and an optional style icon. The checkable actions are put into
 * groups so that one per group is checked. ApplyEnabling then copies each flag of a
 * TCommandEnabling onto its action. It dereferences every pointer, so it needs a TActions filled
 * by CreateActions. Captions are looked up in the "TActions" context through
 * QCoreApplication::translate, because these are free functions without tr().
 */
#include "app/actions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QStyle>

namespace zembrask::app {

namespace {

// SP_CustomBase names no standard pixmap, so it serves as the "no icon" default; an empty key
// sequence sets no shortcut.
QAction* Make(QObject* parent, const QString& caption, const QKeySequence& key = {},
              QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto* a = new QAction(caption, parent);
    if (!key.isEmpty())
        a->setShortcut(key);
    if (icon != QStyle::SP_CustomBase)
        a->setIcon(QApplication::style()->standardIcon(icon));
    return a;
}

// A QActionGroup is exclusive by default, so checking one member unchecks the others in its group.
QAction* Checkable(QAction* a, QActionGroup* group) {
    a->setCheckable(true);
    group->addAction(a);
    return a;
}

} // namespace

TActions CreateActions(QObject* parent) {
    // Value-initialised, so any pointer not assigned below is null rather than indeterminate.
    TActions a{};
    a.newProfile = Make(parent, QCoreApplication::translate("TActions", "New Profile..."),
                        QKeySequence::New, QStyle::SP_FileIcon);
    a.openProfile = Make(parent, QCoreApplication::translate("TActions", "Open Profile..."),
                         QKeySequence::Open, QStyle::SP_DialogOpenButton);
    a.saveProfile = Make(parent, QCoreApplication::translate("TActions", "Save Profile"),
                         QKeySequence::Save, QStyle::SP_DialogSaveButton);
    a.saveProfileAs = Make(parent, QCoreApplication::translate("TActions", "Save Profile as..."),
                           QKeySequence::SaveAs);
    a.exit = Make(parent, QCoreApplication::translate("TActions", "Exit"),
                  QKeySequence(Qt::CTRL | Qt::Key_Q));
    a.addImages = Make(parent, QCoreApplication::translate("TActions", "Add Images"),
                       QKeySequence(Qt::CTRL | Qt::Key_I), QStyle::SP_FileDialogNewFolder);
    a.remove = Make(parent, QCoreApplication::translate("TActions", "Remove"), QKeySequence::Delete,
                    QStyle::SP_TrashIcon);
    a.clear = Make(parent, QCoreApplication::translate("TActions", "Clear"));
    a.moveUp = Make(parent, QCoreApplication::translate("TActions", "Move Up"),
                    QKeySequence(Qt::ALT | Qt::Key_Up), QStyle::SP_ArrowUp);
    a.moveDown = Make(parent, QCoreApplication::translate("TActions", "Move Down"),
                      QKeySequence(Qt::ALT | Qt::Key_Down), QStyle::SP_ArrowDown);
    a.displayGroup = new QActionGroup(parent);
    a.listView = Checkable(Make(parent, QCoreApplication::translate("TActions", "List View")),
                           a.displayGroup);
    a.thumbView = Checkable(Make(parent, QCoreApplication::translate("TActions", "Thumb View")),
                            a.displayGroup);
    // The display and view groups start with their first choice checked. The colour group gets no
    // checked action here.
    a.listView->setChecked(true);

    a.colorGroup = new QActionGroup(parent);
    a.colorBlue = Checkable(
        Make(parent, QCoreApplication::translate("TActions", "Color Scheme - Blue")), a.colorGroup);
    a.colorSilver =
        Checkable(Make(parent, QCoreApplication::translate("TActions", "Color Scheme - Silver")),
                  a.colorGroup);
    a.colorBlack =
        Checkable(Make(parent, QCoreApplication::translate("TActions", "Color Scheme - Black")),
                  a.colorGroup);

    a.viewGroup = new QActionGroup(parent);
    a.showImages =
        Checkable(Make(parent, QCoreApplication::translate("TActions", "Images")), a.viewGroup);
    a.showSettings =
        Checkable(Make(parent, QCoreApplication::translate("TActions", "Settings")), a.viewGroup);
    a.showImages->setChecked(true);

    // The caption is a literal "..." and is not translated.
    a.savePdfPath = Make(parent, "...");
    a.convert = Make(parent, QCoreApplication::translate("TActions", "&Convert Now!"),
                     QKeySequence(Qt::Key_F5));
    a.website = Make(parent, QCoreApplication::translate("TActions", "Website..."), {},
                     QStyle::SP_DirHomeIcon);
    a.online = Make(parent, QCoreApplication::translate("TActions", "Online..."));
    a.about = Make(parent, QCoreApplication::translate("TActions", "About..."),
                   QKeySequence::HelpContents, QStyle::SP_MessageBoxInformation);
    return a;
}

void ApplyEnabling(const TActions& a, const TCommandEnabling& e) {
    a.newProfile->setEnabled(e.newProfile);
    a.openProfile->setEnabled(e.openProfile);
    a.saveProfile->setEnabled(e.saveProfile);
    a.saveProfileAs->setEnabled(e.saveProfileAs);
    // CommandEnabling never changes exit from its default of true, so Exit stays available even
    // while a conversion runs.
    a.exit->setEnabled(e.exit);
    a.addImages->setEnabled(e.addImages);
    a.remove->setEnabled(e.remove);
    a.clear->setEnabled(e.clear);
    a.moveUp->setEnabled(e.moveUp);
    a.moveDown->setEnabled(e.moveDown);
    // A single flag drives all of these together: both display modes, the three schemes, the page
    // switch, the output path, the web links and About.
    for (QAction* v : {a.listView, a.thumbView, a.colorBlue, a.colorSilver, a.colorBlack,
                       a.showImages, a.showSettings, a.savePdfPath, a.website, a.online, a.about})
        v->setEnabled(e.views);
    a.convert->setEnabled(e.convert);
}

} // namespace zembrask::app
