// The least a Qt Widgets program shows: one edit field in a window of its own. Start-up
// benchmarks measure the calculator against it.
#include <QApplication>
#include <QLineEdit>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QLineEdit edit;
  edit.show();
  return application.exec();
}
