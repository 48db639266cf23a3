// The main window in real widgets, as the window's tests drive it: a folder of their own for
// files, settings and the snapshot of "erzeugen...", scripted services, and the components found
// by their object names.
#pragma once

#include "fakeservices.h"
#include "gui/gui.h"
#include "gui/kavelogrid.h"

#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TFormFixture : public QObject {
protected:
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TFakeServices> FServices;
    std::unique_ptr<TKaveloForm> FForm;

    template <class T> T* Find(const char* Name) const
    {
        T* Child = FForm->findChild<T*>(QLatin1String(Name));
        if (Child == nullptr)
            qFatal("no component %s", Name);
        return Child;
    }
    TKaveloGrid* Grid() const { return Find<TKaveloGrid>("StringGrid1"); }
    QListWidget* List() const { return Find<QListWidget>("kaveloList"); }
    QString Path(const QString& Name) const { return FDir->filePath(Name); }
    QString WriteFile(const QString& Name, const QByteArray& Bytes) const
    {
        QFile File(Path(Name));
        if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size())
            qFatal("cannot write %s", qPrintable(Path(Name)));
        return Path(Name);
    }

    // A folder of its own and fresh services: generation writes its snapshot there, out of the
    // user's cache, and nothing is remembered from before.
    void StartAfresh()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        qputenv("KAVELO_SNAPSHOT", Path(QStringLiteral("snapshot.txt")).toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir->path());
        FServices = std::make_unique<TFakeServices>();
    }
    // A new window, as a new run of the program makes it; a fixed seed, as a clock seed would
    // make every run a different puzzle, and the game kept in the folder.
    void MakeForm()
    {
        FForm = std::make_unique<TKaveloForm>(*FServices);
        FForm->SetGenerateSeed(1);
        FForm->SetGameFolder(Path(QStringLiteral("data")));
    }
    void ShowForm()
    {
        FForm->show();
        FForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    }
};
