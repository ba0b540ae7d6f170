#pragma once
// The Views window: a category and one of its items, laid out as an outline along a path of
// that category; five QuickViews set category and path in one click; any artist, composer,
// work or recording of the outline opens in its editor; the outline prints. The window
// writes no data: it reads the catalogue and the name caches and writes QuickViewPaths.

#include <QStringList>
#include <array>

#include "core/ComboSearch.h"
#include "platform/ui/MdiForm.h"
#include "views/ViewRows.h"
#include "views/ViewsEngine.h"
#include "views/ViewsOutline.h"

class QLabel;

namespace ui {
class ComboBox;
class CommandButton;
class Frame;
class Label;
class ListBox;
class Outline;
class Panel3D;
class PictureButton;
class ToggleButton;
} // namespace ui

class frmViews : public ui::MdiForm {
    Q_OBJECT
public:
    explicit frmViews(QWidget* parent = nullptr);
    ~frmViews() override;

    // The window's size as designed, in twips.
    static constexpr int kDesignWidth = 9255;
    static constexpr int kDesignHeight = 5175;
    // Above this many rows, folding one group leaves Plus and Minus as they are.
    static constexpr int kExpandButtonsRowLimit = 250;

    void FillCategoryCombo();
    // Fills the item list and the path box of a category (matched without regard to case);
    // a text naming no category sets up nothing.
    void SetUpCategory(const QString& category);
    void LoadViewCategory();
    // Stores the boxes' category and path as QuickView slot (1..5); other slots do nothing.
    void RecordQuickView(int slot);
    // Stretches and moves the controls once the window has its size: dw and dh are how much
    // wider and taller than designed it is.
    void LayoutViewsWindow(int dw, int dh);
    // Rebuilds the outline of the selected item along the path; more goes on with the part
    // after the one shown.
    void BuildView(bool more = false);
    void UpdateExpandButtons(bool collapsedKnown, bool expandedKnown);

    // The level name of each indent of the outline shown (element 0 unused).
    const QStringList& ViewLevels() const { return m_levels; }
    const views::RecordingRowMap& recordingRowMap() const { return m_map; }
    views::ViewsOutline& outline() { return m_outline; }
    bool expandingAll() const { return m_bExpandingAll; }

    ui::Panel3D* Panel3D1;
    ui::ToggleButton* btnRecord;
    std::array<ui::PictureButton*, 6> btnView{}; // 1..5
    QLabel* lblCounts;
    ui::CommandButton* btnClose;
    ui::Frame* Frame3D1;
    ui::Label* Label1;
    ui::ComboBox* cmbView1;
    ui::ListBox* lstView1;
    ui::PictureButton* btnPlus;
    ui::PictureButton* btnMinus;
    ui::Label* Label2;
    ui::ComboBox* cmbView2;
    ui::Outline* outView2;
    ui::CommandButton* btnOpen;
    ui::CommandButton* btnPrint;
    ui::CommandButton* btnRemove;
    ui::CommandButton* btnRefresh;
    ui::CommandButton* btnMore;

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int& cancel) override;
    void formMouseMove(int button, int shift, int x, int y) override;
    // The frame is the window's background too: a move over it empties the status panel.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct BoxState {
        QString remembered; // what Esc puts back and leaving compares with
        ComboTypeAhead typeAhead;
    };

    void buildControls();
    void connectHandlers();
    void connectBox(ui::ComboBox* box, BoxState& state, void (frmViews::*accepted)());
    // Leaving a box (or Enter): a text that no entry begins with is refused, and a box being
    // left gets the focus back.
    void leaveBox(ui::ComboBox* box, BoxState& state, void (frmViews::*accepted)(),
                  bool focusLeaving);
    void setBoxText(ui::ComboBox* box, BoxState& state, const QString& text);

    void categoryClick();
    // A click on the path box, or More (more: the view goes on with its next part).
    void pathClick(bool more);
    void acceptCategory();
    void acceptPath();
    void rebuildAsPathClick(bool more);
    void itemClick();
    void quickViewClick(int slot);
    void releaseRecord();
    void clearStatus();
    void status(const QString& text);

    void emptyOutline();
    void hideButton(QWidget* button);
    void showButton(QWidget* button);
    void setPrintAndRefresh(bool on);

    void outlineClick();
    void followSelectedRow();
    void outlineExpand(int row);
    void outlineCollapse(int row);
    void expandAll(bool expand);
    void openClick();
    void removeClick();
    void printClick();

    views::ViewsOutline m_outline;
    views::ViewsEngine m_engine{m_outline};
    QStringList m_levels;
    views::RecordingRowMap m_map;
    QString m_countsText;
    bool m_bExpandingAll = false;
    BoxState m_category;
    BoxState m_path;
};

// Registers the Views window under its window-list key.
void RegisterViewsWindows();
