#pragma once

#include <deque>

#include <QCheckBox>
#include <QProgressBar>

#include "access/profiles.h"
#include "cmd/tarnwickaccess/job.h"
#include "cmd/tarnwickaccess/kit/background.h"
#include "cmd/tarnwickaccess/kit/list_view.h"
#include "cmd/tarnwickaccess/kit/window.h"
#include "cmd/tarnwickaccess/tree.h"

namespace tarnwick::desktop {

struct Comparison;

/// The whole state of the window, which it owns. Only the UI thread touches it.
///
/// Every task notes `epoch` when it starts. `reset` raises it whenever the connection changes, and a
/// result that comes back under another epoch is dropped or reduced.
struct workspace {
    explicit workspace(std::string_view home); // build.cpp

    template <class Work, class Done>
    void runInBackground(Work work, Done done) const {
        Background(w.get()).run(std::move(work), std::move(done));
    }

    // The connection (connection.cpp)

    [[nodiscard]] access::Site profile() const;

    /// The account that the fields describe: with the password or with a device file, never both.
    [[nodiscard]] access::FTPAccount account() const;
    void connect(bool pair);

    /// Goes offline, and makes every task that is under way stale.
    void reset();
    void stateText(std::string_view text, const QColor& color) const;

    // The activity log (activity.cpp)

    /// Shows a text in the status line and logs it.
    void event(std::string_view text);
    void history();

    // The transfer queue (queue.cpp, queue_dialog.cpp)

    /// Queues a file of one pane for the target folder of the other.
    void enqueue(Side index, const std::string& path);

    /// Starts the first waiting job, unless one runs or the queue is paused.
    void next();
    void pause();
    void showQueue();

    // Saved servers and settings (sites.cpp, settings.cpp)

    void manage();
    void use(const access::Site& site);
    void settings();

    // The tools row (tools.cpp, comparison.cpp, search.cpp)

    [[nodiscard]] QWidget* tools();
    void compare();
    void comparison(std::shared_ptr<const Comparison> compared);
    void search();

    QLineEdit* host;
    QLineEdit* user;
    QLineEdit* password;
    QLineEdit* ca;  ///< Never shown; edited in the settings dialog.
    QLineEdit* key; ///< Likewise.
    QCheckBox* device;
    QLabel* state;
    bool connected = false;
    int epoch = 0;

    std::array<std::unique_ptr<pane>, 2> panes;
    std::string filter; ///< In lower case.
    QCheckBox* link = nullptr;

    Label* status;
    std::deque<std::string> events;
    QPointer<ListView> log; ///< Set while the activity dialog is open.

    std::deque<job> queue;
    std::deque<job> failed;
    std::int64_t jobsQueued = 0;
    std::shared_ptr<Run> current;
    std::stop_source cancel{std::nostopstate};
    bool paused = false;
    QProgressBar* progress;
    QPushButton* action;
    Action queueRefresh; ///< Set while the queue dialog is open.

    /// Last, so that the widgets go before the state that their handlers use.
    std::unique_ptr<Window> w = std::make_unique<Window>();

private:
    // build.cpp
    [[nodiscard]] QWidget* header();
    [[nodiscard]] QWidget* paneArea() const;
    [[nodiscard]] QWidget* transferPanel();
    void attachHandlers();
    void filesDropped(QPoint position, const std::vector<std::string>& paths);

    // connection.cpp
    void hostChanged();
    void userOrKeyChanged();
    void deviceSwitched(bool on);
    void pairingEnded(const access::FTPAccount& paired, int started, const Status& outcome);

    // queue.cpp
    void start(job work);
    void transferProgress(const std::shared_ptr<Run>& run, Report report);
    void showUnshownProgress();
    void showFraction(double fraction) const;
    void complete(const Status& outcome, bool cancelled);
};

/// Makes the window with all that is in it. Nothing is listed or shown yet.
[[nodiscard]] std::unique_ptr<workspace> build(std::string_view home);

} // namespace tarnwick::desktop
