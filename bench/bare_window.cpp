// The least a Qt Widgets program shows: one edit field in a window of its own. Start-up
// benchmarks measure the calculator against it.
#include <QApplication>
#include <QLineEdit>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QLineEdit edit;
#ifdef BARE_WINDOW_SIZE
  // Built a second time at the calculator's window size (CMakeLists.txt): as many pixels to fill
  // and send to the X server as the calculator's window has.
  edit.resize(BARE_WINDOW_SIZE);
#endif
  edit.show();
  return application.exec();
}
