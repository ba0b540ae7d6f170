#include "core/Startup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

#include "core/CApplication.h"
#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/Conversions.h"
#include "core/DatabaseSession.h"
#include "core/DatabaseUtilities.h"
#include "core/ErrorBox.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "core/VrelMainForm.h"
#include "core/WindowKeys.h"
#include "core/cRegistry.h"
#include "core/frmSplash.h"
#include "platform/Shell.h"
#include "platform/ui/MdiForm.h"

namespace {

QPointer<VrelMainForm>& mainFormRef() {
    static QPointer<VrelMainForm> form;
    return form;
}

bool g_bProgramEnded = false;

std::function<void()>& endProgramHandler() {
    static std::function<void()> handler;
    return handler;
}

// Start-up goes on after a failing step: the step's error is shown and the next one runs.
void startupStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorNumberOf(e), ErrorDescriptionOf(e), StartupErrorContext());
        g_sMsg.clear();
    }
}

// The loaded window whose tag holds this window-list index.
ui::MdiForm* formForEntry(int16_t index) {
    const QString tag = QString::number(index);
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<ui::MdiForm*>(w))
            if (!form->isUnloaded() && form->tag().trimmed() == tag)
                return form;
    return nullptr;
}

} // namespace

QString StartupErrorContext() {
    return QStringLiteral("Error while starting Varneth. ");
}

VrelMainForm* MainForm() {
    return mainFormRef().data();
}

void SetMainForm(VrelMainForm* mainForm) {
    mainFormRef() = mainForm;
}

void StartApplication(VrelMainForm& mainForm) {
    mainFormRef() = &mainForm;
    auto& sh = platform::shell();
    // A damaged page met by any read or write while the program runs is offered for repair,
    // as at the open.
    SetDamagedCatalogueHandler(&OfferRepairOfDamagedCatalogue);
    startupStep([] {
        g_oApp = std::make_unique<CApplication>();
        g_oApp->setHelpFileName(QStringLiteral("Varneth32.hlp"));
        platform::qtShell().setHelpFile(g_oApp->HelpFile());
    });
    startupStep([&] { sh.setBusy(true); });
    startupStep([] {
        auto* splash = new frmSplash();
        splash->showModal(); // closes itself when its timer fires
    });
    startupStep([] { g_oRegistry = std::make_unique<cRegistry>(); });
    startupStep([] {
        for (int i = 1; i <= 5; ++i)
            QuickViewPaths.Path[i] = g_oRegistry->View(i);
    });
    startupStep([] { ReadLocaleSeparators(); });
    startupStep([] { InitSharedState(); });
    startupStep([&] {
        // Without a window manager to maximise it, the frame still fills the screen.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            mainForm.setGeometry(screen->availableGeometry());
        mainForm.showMaximized();
    });
    bool opened = false;
    startupStep([&] { opened = OpenDatabaseSession(); });
    if (ProgramEnded())
        return; // the version test refused the file
    if (opened)
        startupStep([] { CountRecordings(); });
    startupStep([] { LoadComposerNames(); });
    startupStep([] { LoadArtistNames(); });
    startupStep([] { LoadInstrumentNames(); });
    startupStep([] { LoadGenreNames(); });
    startupStep([] { LoadLabelNames(); });
    startupStep([] { ShowViewsWindow(); });
    startupStep([&] { sh.setBusy(false); });
}

void ExitApplication() {
    CloseAllWindows();
    if (g_iExitRefused == -1) {
        g_iExitRefused = 0;
        g_iExiting = 0;
        return;
    }
    ReleaseTables();
    if (g_db.isOpen())
        g_db.close();
    ReleaseCatalogue();
    EnableFormsMenu(false);
    if (g_oRegistry && g_oRegistry->Options_SaveViewsOnExit() == -1 && QuickViewPaths.Changed == -1)
        SaveQuickViews();
    g_oRegistry.reset();
    EndProgram();
}

void ExitCommand() {
    g_iExiting = -1;
    ExitApplication();
}

namespace {

// The open windows the close reaches, newest first.
QList<ui::MdiForm*> closableForms() {
    QList<ui::MdiForm*> forms;
    for (int16_t i = g_iWindowListCount; i >= 1; --i) {
        if (i >= WindowList.size() || WindowList[i].Closed != 0)
            continue;
        if (ui::MdiForm* form = WindowKeyFor(WindowList[i].FormKey) ? formForEntry(i) : nullptr)
            forms << form;
    }
    return forms;
}

} // namespace

bool AskWindowsToClose(const QList<ui::MdiForm*>& forms, int mode) {
    QList<QPointer<ui::MdiForm>> asked;
    for (ui::MdiForm* form : forms) {
        if (form->askToClose(mode)) {
            asked << form;
            continue;
        }
        // One refusal calls the whole close off: every window stays, with what its user
        // chose to keep, and closes later only when asked again.
        for (const QPointer<ui::MdiForm>& f : asked)
            if (f)
                f->forgetCloseAnswer();
        return false;
    }
    return true;
}

void CloseAllWindows() {
    // An exit hears every window before it unloads any: a refusal by an older window
    // must not find the newer ones already gone.
    if (g_iExiting == -1 && !AskWindowsToClose(closableForms(), ui::vbFormCode)) {
        g_iExitRefused = -1;
        return;
    }
    for (int16_t i = g_iWindowListCount; i >= 1; --i) {
        if (i >= WindowList.size() || WindowList[i].Closed != 0)
            continue;
        ui::MdiForm* form = WindowKeyFor(WindowList[i].FormKey) ? formForEntry(i) : nullptr;
        if (!form) {
            WindowList[i].Closed = -1;
            continue;
        }
        const bool closed = form->unload(ui::vbFormCode);
        // A window that stayed open stops an exit even when its close failed on an error
        // rather than by its own refusal: ending the program would lose what it holds.
        if (!closed && g_iExiting == -1)
            g_iExitRefused = -1;
        if (g_iExitRefused == -1)
            return;
        // A window that refused keeps its entry: it is still open, and its tag must
        // still reach its own entry when it closes later.
        if (closed && i < WindowList.size())
            WindowList[i].Closed = -1;
    }
    EmptyWindowList();
}

bool IsWindowOpen(const QString& sKey) {
    // A counter of its own: an opener looping on g_iLoop around this walk keeps its place.
    for (int16_t i = 1; i <= g_iWindowListCount && i < WindowList.size(); ++i)
        if (WindowList[i].Closed == 0 &&
            WindowList[i].FormKey.compare(sKey, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ShowViewsWindow() {
    if (ProgramEnded() || !CheckResources())
        return;
    if (!hasChildFactory(QStringLiteral("frmViews")))
        return;
    auto& sh = platform::shell();
    sh.setBusy(true);
    if (VrelMainForm* main = MainForm())
        main->showChild(QStringLiteral("frmViews"));
    else
        AddMdiChild(createChildWindow(QStringLiteral("frmViews"), nullptr));
    sh.setBusy(false);
}

void SaveQuickViews() {
    if (!g_oRegistry)
        return;
    for (int i = 1; i <= 5; ++i)
        g_oRegistry->View(i, QuickViewPaths.Path[i]);
}

void EndProgram() {
    g_bProgramEnded = true;
    if (VrelMainForm* main = MainForm())
        main->closeForExit();
    if (endProgramHandler())
        endProgramHandler()();
}

void SetEndProgramHandler(std::function<void()> handler) {
    endProgramHandler() = std::move(handler);
}

bool ProgramEnded() {
    return g_bProgramEnded;
}

void ResetProgramEnded() {
    g_bProgramEnded = false;
}
