# How the Qt-heavy targets build in reasonable time on a small machine (CI may have two cores):
#
# - The library and the test programs parse Qt, the standard library and GoogleTest once, from a
#   precompiled header, instead of once per source. Only third-party headers go in: a change of our
#   own headers rebuilds what includes them, never everything. -Winvalid-pch says so when a source
#   cannot use the header (it is then compiled the slow way, with the same result).
# - Test code is not optimised: it is compiled many times more often than it runs long. The
#   application library keeps the build type's optimisation, so the tests exercise the code that
#   ships.

set(QUILLORA_QT_PCH_HEADERS
    <algorithm> <chrono> <cmath> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QDateTime> <QDebug> <QFuture> <QHash> <QList> <QObject> <QPointer> <QString>
    <QStringList> <QTimer> <QVariant> <QVariantMap>
    <QApplication> <QColor> <QComboBox> <QDialog> <QEvent> <QFrame> <QHBoxLayout> <QImage>
    <QLabel> <QLineEdit> <QListView> <QPainter> <QPushButton> <QScrollArea> <QStackedWidget>
    <QStyledItemDelegate> <QToolButton> <QVBoxLayout> <QWidget>)

set(QUILLORA_TEST_PCH_HEADERS ${QUILLORA_QT_PCH_HEADERS}
    <gtest/gtest.h> <gmock/gmock.h> <QSignalSpy> <QTemporaryDir> <QTest>)

option(QUILLORA_PCH "Precompile the third-party headers of the Qt-heavy targets" ON)

# The application library and the plug-ins: each has a header of its own.
function(quillora_precompile target)
  if(QUILLORA_PCH)
    target_precompile_headers(${target} PRIVATE ${QUILLORA_QT_PCH_HEADERS})
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# Test code: not optimised. The first test program builds the tests' precompiled header and the
# others reuse it (they share their compile options, definitions and libraries).
function(quillora_test_code target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
endfunction()

function(quillora_test_program target)
  quillora_test_code(${target})
  if(NOT QUILLORA_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY QUILLORA_TEST_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set_property(GLOBAL PROPERTY QUILLORA_TEST_PCH_OWNER ${target})
    target_precompile_headers(${target} PRIVATE ${QUILLORA_TEST_PCH_HEADERS})
  endif()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()
