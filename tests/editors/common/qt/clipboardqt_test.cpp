// The clipboard port on the system clipboard, offscreen: each way a format
// travels, as another program sees it and as the editor reads it back.
#include "editors/common/qt/koclipboardqt.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "tests/components/qt/qtapp.h"

namespace {

using namespace Kovra;

constexpr int kPrivate = 0xC000, kCsv = 0xC001, kText = 1, kUnknown = 77;

KoQtClipboard Editor() {
    return KoQtClipboard({{kPrivate, "application/x-test-private", KoClipEncoding::Bytes},
                          {kCsv, "text/csv", KoClipEncoding::Utf8},
                          {kText, "text/plain", KoClipEncoding::PlainText}});
}

TEST(QtClipboard, EachFormatTravelsItsWay) {
    kotest::QtApp();
    KoQtClipboard clip = Editor();
    // 0x80 is the euro sign in Windows-1252.
    ASSERT_TRUE(clip.SetTexts({{kPrivate, "a\x80\r\nb"}, {kCsv, "x,\x80"}, {kText, "t\x80"}, {kUnknown, "lost"}}));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data("application/x-test-private"), QByteArray("a\x80\r\nb"));  // as it is
    EXPECT_EQ(data->data("text/csv"), QByteArray("x,\xe2\x82\xac"));               // UTF-8
    EXPECT_EQ(data->text(), QString::fromUtf8("t\xe2\x82\xac"));
    EXPECT_EQ(data->formats().size(), 3);  // the unknown format was not put

    for (const auto& [format, text] :
         std::vector<std::pair<int, std::string>>{{kPrivate, "a\x80\r\nb"}, {kCsv, "x,\x80"}, {kText, "t\x80"}}) {
        EXPECT_TRUE(clip.HasFormat(format)) << format;
        EXPECT_EQ(clip.GetText(format), text) << format;
    }
    EXPECT_FALSE(clip.HasFormat(kUnknown));
    EXPECT_EQ(clip.GetText(kUnknown), std::nullopt);
}

TEST(QtClipboard, AnotherProgramsTextAndZeroBytes) {
    kotest::QtApp();
    KoQtClipboard clip = Editor();
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8("\xe2\x86\x92 plain"));  // an arrow has no byte
    data->setData("application/x-test-private", QByteArray("head\0tail", 9));
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(clip.GetText(kText), "? plain");
    EXPECT_EQ(clip.GetText(kPrivate), "head");  // up to the first zero byte
    EXPECT_EQ(clip.GetBytes(kPrivate), std::string("head\0tail", 9));  // whole
    EXPECT_FALSE(clip.HasFormat(kCsv));
    // A clipboard that holds no text of the editor's.
    QGuiApplication::clipboard()->clear();
    for (const int format : {kPrivate, kCsv, kText})
        EXPECT_FALSE(clip.HasFormat(format)) << format;
}

}  // namespace
