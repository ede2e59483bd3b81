// TMainForm: the tray icon with its menu, the login window and the agent behind them. It turns
// the agent's reports into balloons and the window's requests into agent calls.
#pragma once

#include <QObject>
#include <memory>
#include <string>

class QSystemTrayIcon;
class QMenu;
class QAction;

namespace quenda {

class QtMainThreadQueue;
class TCloudPrintAgent;
class TLoginWindow;
struct AgentOptions;

class TMainForm : public QObject {
  Q_OBJECT

 public:
  explicit TMainForm(const AgentOptions& options);
  ~TMainForm() override;

  // False, with the message to show, when the program must stop.
  bool Start(std::string& stop_message);
  TLoginWindow* loginWindow() const { return window_.get(); }
  TCloudPrintAgent& agent() const { return *agent_; }

 private:
  void ShowError(const std::string& title, const std::string& text);
  void UpdateState();
  void OnLogin(const QString& username, const QString& password, const QString& printcode);

  std::unique_ptr<QtMainThreadQueue> loop_;
  std::unique_ptr<TLoginWindow> window_;
  std::unique_ptr<QMenu> menu_;
  QSystemTrayIcon* tray_;
  QAction* logout_action_;
  std::unique_ptr<TCloudPrintAgent> agent_;
};

}  // namespace quenda
