// The creation settings dialog: its layout, how it ends, and what its settings become.
#include "createparams/createparams.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest>

// Exercises the creation dialog through its child widgets, found by object name, and compares the
// result with what the dialog's own getters report. The slots cover three stages: the layout and
// values on construction, the ways the dialog ends, and the block size, difficulty and symmetry
// groups its boxes turn into. QtTest runs a slot once per row of the table filled by the slot of
// the same name plus _data, so such a pair must be renamed together. The class has no fields: a
// slot builds its own dialog, and settings travel through ini files in a temporary directory.
class TestCreateParamsDialog : public QObject {
    Q_OBJECT

private:
    // findChild searches the dialog's whole object tree and matches name and type together, so a
    // box that became another widget class counts as missing. qFatal ends the whole run in that
    // case, which is why callers use the result without a null check. The dialog goes on owning
    // the child.
    template <class T> static T* Find(const QDialog& Dialog, const char* Name)
    {
        T* Child = Dialog.findChild<T*>(QLatin1String(Name));
        if (Child == nullptr)
            qFatal("no component %s", Name);
        return Child;
    }
    // Keeps empty items and the item order, so one comparison with a literal list checks number,
    // order and wording at once.
    static QStringList Items(const QComboBox* Box)
    {
        QStringList Texts;
        for (int i = 0; i < Box->count(); ++i)
            Texts << Box->itemText(i);
        return Texts;
    }

private slots:
    void startsWithTheDefaults()
    {
        TCreateParamsDialog Dialog;
        QCOMPARE(Dialog.windowTitle(), QStringLiteral("Erzeugungseinstellungen"));
        // The height is exact, the width has just a lower bound because the labels may need more
        // room in another font. Equal minimum and maximum sizes mean that the user cannot resize
        // the dialog.
        QCOMPARE(Dialog.height(), 242);
        QVERIFY(Dialog.width() >= 267);
        QCOMPARE(Dialog.minimumSize(), Dialog.maximumSize());
        const QComboBox* Size = Find<QComboBox>(Dialog, "size");
        QVERIFY(Size->isEditable());
        // The fourth item is an empty text, which BlockSize refuses like other unusable sizes (see
        // blockSize_data).
        QCOMPARE(Items(Size), (QStringList { "2", "4", "6", "" }));
        QCOMPARE(Size->currentText(), QStringLiteral("4"));
        const QComboBox* Difficulty = Find<QComboBox>(Dialog, "difficulty");
        QVERIFY(!Difficulty->isEditable());
        QCOMPARE(Items(Difficulty), (QStringList { "leicht", "normal", "schwer" }));
        QCOMPARE(Difficulty->currentIndex(), 1);
        for (const char* Axis : { "horizontal", "subhorizontal", "vertical", "subvertical" }) {
            const QComboBox* Box = Find<QComboBox>(Dialog, Axis);
            QCOMPARE(Items(Box),
                (QStringList { "keine", "einfach gespiegelt", "gespiegelt und invertiert" }));
            QCOMPARE(Box->currentIndex(), 0);
        }
        const QList<std::pair<const char*, const char*>> Labels = { { "Label1", "Schwierigkeit:" },
            { "Label2", "Größe:" }, { "Label3", "Spiegelsymmetrie:" }, { "Label4", "horizontal:" },
            { "Label5", "vertikal:" }, { "Label6", "Nebenachsen:" }, { "Label7", "Nebenachsen:" } };
        // Whatever the font, a label shows its whole text and ends before the boxes begin.
        for (const auto& [Name, Text] : Labels) {
            const QLabel* Label = Find<QLabel>(Dialog, Name);
            QCOMPARE(Label->text(), QString::fromUtf8(Text));
            QVERIFY(Label->width() >= Label->sizeHint().width());
            // The left edge of the size box stands for the left edge of the boxes. Label3 is
            // exempt and may reach past it.
            if (Label != Find<QLabel>(Dialog, "Label3"))
                QVERIFY(Label->geometry().right() < Size->x());
        }
        // OK is the default button, so that Return accepts wherever the focus is.
        for (const auto& [Name, Text] : QList<std::pair<const char*, const char*>> {
                 { "Button1", "OK" }, { "Button2", "Abbrechen" } }) {
            const QPushButton* Button = Find<QPushButton>(Dialog, Name);
            QCOMPARE(Button->text(), QString::fromUtf8(Text));
            QCOMPARE(Button->isDefault(), Button == Find<QPushButton>(Dialog, "Button1"));
            // A focused button with autoDefault takes over the default role, so Return on
            // Abbrechen would then cancel instead of pressing OK. Both buttons therefore need it
            // off.
            QVERIFY(!Button->autoDefault());
        }
        QVERIFY(Dialog.BlockSize() == 4);
        QCOMPARE(Dialog.Difficulty(), dNormal);
        QVERIFY(Dialog.SymmetryGroups(*TKavelo::Create(4)).empty());
    }

    // Every item shows in full in its closed box, whatever the font.
    void boxesShowEveryItem()
    {
        TCreateParamsDialog Dialog;
        for (const QComboBox* Box : Dialog.findChildren<QComboBox*>()) {
            // The style works out how wide a box must be around a text, with its frame and arrow,
            // so the demand follows the style and font in use. initFrom copies the general widget
            // state but not whether the box is editable, hence the extra assignment.
            QStyleOptionComboBox Option;
            Option.initFrom(Box);
            Option.editable = Box->isEditable();
            const QFontMetrics Metrics(Box->font());
            for (int i = 0; i < Box->count(); ++i) {
                const QSize Text(Metrics.horizontalAdvance(Box->itemText(i)), Metrics.height());
                const int Needed = Box->style()
                                       ->sizeFromContents(QStyle::CT_ComboBox, &Option, Text, Box)
                                       .width();
                QVERIFY2(Box->width() >= Needed, qPrintable(Box->itemText(i)));
            }
            // right() is the last pixel column inside the box, so a value below the dialog's width
            // means that the box ends within it.
            QVERIFY(Box->geometry().right() < Dialog.width());
        }
    }

    // The inner scope destroys the first dialog before the second is made, so the values can
    // travel through Settings alone. Neighbouring axes get different values (2, 0 and 1), which
    // would expose keys that were mixed up.
    void settingsComeBack()
    {
        QTemporaryDir Dir;
        QSettings Settings(Dir.filePath(QStringLiteral("kavelo.ini")), QSettings::IniFormat);
        {
            TCreateParamsDialog Dialog;
            Find<QComboBox>(Dialog, "size")->setCurrentText(QStringLiteral("6"));
            Find<QComboBox>(Dialog, "difficulty")->setCurrentIndex(0);
            Find<QComboBox>(Dialog, "horizontal")->setCurrentIndex(2);
            Find<QComboBox>(Dialog, "subvertical")->setCurrentIndex(1);
            Dialog.SaveSettings(Settings);
        }
        TCreateParamsDialog Dialog;
        Dialog.RestoreSettings(Settings);
        // value_or(0) turns a refused size into 0, which is no permitted size, so a refusal fails
        // as 0 against 6.
        QCOMPARE(Dialog.BlockSize().value_or(0), 6);
        QCOMPARE(Dialog.Difficulty(), dEasy);
        QCOMPARE(Find<QComboBox>(Dialog, "horizontal")->currentIndex(), 2);
        QCOMPARE(Find<QComboBox>(Dialog, "subhorizontal")->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>(Dialog, "subvertical")->currentIndex(), 1);

        // Nothing stored, or values out of range: the form's settings stay.
        QSettings Broken(Dir.filePath(QStringLiteral("broken.ini")), QSettings::IniFormat);
        // One restore covers both cases: no size is stored, so the box keeps 4, and 7 lies outside
        // the indices 0 to 2 of the difficulty box, which stays on normal.
        Broken.setValue(QStringLiteral("create/difficulty"), 7);
        TCreateParamsDialog Fresh;
        Fresh.RestoreSettings(Broken);
        QCOMPARE(Fresh.SizeText(), QStringLiteral("4"));
        QCOMPARE(Fresh.Difficulty(), dNormal);
    }

    void focusStartsOnDifficulty()
    {
        TCreateParamsDialog Dialog;
        Dialog.show();
        Dialog.activateWindow();
        // A widget gets the keyboard focus once its window is active, so asking earlier could find
        // no focus widget at all.
        QVERIFY(QTest::qWaitForWindowActive(&Dialog));
        QCOMPARE(QApplication::focusWidget(), Find<QComboBox>(Dialog, "difficulty"));
    }

    // The column how is a small command in one of three forms: a button's object name, the word
    // close, or a box name and a key name with a space between them. ending() takes it apart, so a
    // new row has to use one of these forms.
    void ending_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "Button1" << int(QDialog::Accepted);
        QTest::newRow("Abbrechen") << "Button2" << int(QDialog::Rejected);
        QTest::newRow("closed") << "close" << int(QDialog::Rejected);
        // Keys, in the box that has the focus: the typed size box passes them on too.
        QTest::newRow("Return in difficulty") << "difficulty Return" << int(QDialog::Accepted);
        QTest::newRow("Return in size") << "size Return" << int(QDialog::Accepted);
        QTest::newRow("Enter in size") << "size Enter" << int(QDialog::Accepted);
        QTest::newRow("Return in horizontal") << "horizontal Return" << int(QDialog::Accepted);
        QTest::newRow("Escape in difficulty") << "difficulty Escape" << int(QDialog::Rejected);
        QTest::newRow("Escape in size") << "size Escape" << int(QDialog::Rejected);
    }

    // The dialog is only hidden when it ends, and offers the same settings again.
    void ending()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        TCreateParamsDialog Dialog;
        Find<QComboBox>(Dialog, "vertical")->setCurrentIndex(2);
        // open() shows the dialog and returns at once, so the events below can be sent from here.
        // exec() would not return before the dialog had ended.
        Dialog.open();
        QVERIFY(Dialog.isVisible());
        // "size Return" gives the box "size" and the key "Return". "Button1" has no space, so Key
        // is empty and the last branch clicks the button.
        const QString Box = how.section(QLatin1Char(' '), 0, 0);
        const QString Key = how.section(QLatin1Char(' '), 1);
        if (how == QLatin1String("close")) {
            Dialog.close();
        } else if (!Key.isEmpty()) {
            QComboBox* Focused = Find<QComboBox>(Dialog, Box.toLatin1().constData());
            // An editable box hands its focus to the line edit inside it, so that is where a
            // user's keys arrive. The other boxes take them directly.
            QWidget* Target
                = Focused->isEditable() ? static_cast<QWidget*>(Focused->lineEdit()) : Focused;
            // The typed 3 leaves a text that is not among the items. A QComboBox with its default
            // insert policy would append such a text on Return, which the item check at the end
            // would show.
            if (Focused->isEditable())
                QTest::keyClicks(Target, QStringLiteral("3"));
            const Qt::Key Code = Key == QLatin1String("Return") ? Qt::Key_Return
                : Key == QLatin1String("Enter")                 ? Qt::Key_Enter
                                                                : Qt::Key_Escape;
            // The Enter key of the number pad arrives with KeypadModifier, Return without it; the
            // two are different key codes in Qt.
            QTest::keyClick(
                Target, Code, Code == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        } else {
            QTest::mouseClick(
                Find<QPushButton>(Dialog, how.toLatin1().constData()), Qt::LeftButton);
        }
        QVERIFY(Dialog.isHidden());
        QCOMPARE(Dialog.result(), result);
        QCOMPARE(Find<QComboBox>(Dialog, "vertical")->currentIndex(), 2);
        QCOMPARE(Items(Find<QComboBox>(Dialog, "size")), (QStringList { "2", "4", "6", "" }));
    }

    void blockSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("blockSize"); // 0: refused
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("4") << "4" << 4;
        QTest::newRow("6") << "6" << 6;
        QTest::newRow("empty item") << "" << 0;
        QTest::newRow("odd") << "3" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("large") << "8" << 0;
        QTest::newRow("negative") << "-4" << 0;
        QTest::newRow("letters") << "vier" << 0;
    }

    // SizeText gives the text back as typed, even when it is no usable size; BlockSize is where it
    // is judged. The 0 in the table stands for an empty optional.
    void blockSize()
    {
        QFETCH(QString, text);
        QFETCH(int, blockSize);
        TCreateParamsDialog Dialog;
        Find<QComboBox>(Dialog, "size")->setCurrentText(text);
        QCOMPARE(Dialog.SizeText(), text);
        QCOMPARE(Dialog.BlockSize().value_or(0), blockSize);
    }

    void difficulty_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("difficulty");
        QTest::newRow("leicht") << 0 << int(dEasy);
        QTest::newRow("normal") << 1 << int(dNormal);
        QTest::newRow("schwer") << 2 << int(dHard);
    }

    void difficulty()
    {
        QFETCH(int, index);
        QFETCH(int, difficulty);
        TCreateParamsDialog Dialog;
        // The item index is what selects the difficulty, so the order of the items and the mapping
        // to dEasy, dNormal and dHard belong together.
        Find<QComboBox>(Dialog, "difficulty")->setCurrentIndex(index);
        QCOMPARE(int(Dialog.Difficulty()), difficulty);
    }

    void symmetries_data()
    {
        QTest::addColumn<QList<int>>("modes"); // horizontal, subhorizontal, vertical, subvertical
        QTest::newRow("none") << QList<int> { 0, 0, 0, 0 };
        QTest::newRow("horizontal inverted, vertical mirrored") << QList<int> { 2, 0, 1, 0 };
        QTest::newRow("sub-axes") << QList<int> { 0, 1, 0, 2 };
        QTest::newRow("all four") << QList<int> { 1, 2, 2, 1 };
    }

    // The boxes, in the order horizontal, sub-horizontal, vertical, sub-vertical, combine.
    void symmetries()
    {
        QFETCH(QList<int>, modes);
        TCreateParamsDialog Dialog;
        using TBuilder = TPositionsArray (TKavelo::*)(bool) const;
        // Box names and the matching builder methods, in the order that modes uses as well; Axis
        // walks through both lists together, so a new axis must go to the same place in each.
        const std::pair<const char*, TBuilder> Axes[] = {
            { "horizontal", &TKavelo::HorizontalSymmetry },
            { "subhorizontal", &TKavelo::SubHorizontalSymmetry },
            { "vertical", &TKavelo::VerticalSymmetry },
            { "subvertical", &TKavelo::SubVerticalSymmetry },
        };
        auto Puzzle = TKavelo::Create(4);
        TPositionsArray Expected;
        qsizetype Axis = 0;
        for (const auto& [Name, Builder] : Axes) {
            const int Mode = modes.at(Axis++);
            Find<QComboBox>(Dialog, Name)->setCurrentIndex(Mode);
            // Mode 0 adds nothing, 1 calls the builder with false and 2 with true. For { 2, 0, 1,
            // 0 } the expectation is the inverted horizontal symmetry combined with the plain
            // vertical one.
            if (Mode != 0)
                Expected = TKavelo::CombineSymmetries(Expected, ((*Puzzle).*Builder)(Mode == 2));
        }
        QVERIFY(Dialog.SymmetryGroups(*Puzzle) == Expected);
        QCOMPARE(Dialog.SymmetryGroups(*Puzzle).empty(), modes == (QList<int> { 0, 0, 0, 0 }));
    }
};

// Provides main() with a QApplication, which widgets need. The .moc file is included because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCreateParamsDialog)
#include "test_createparams.moc"
