// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuoemailaddress_p.h"

#include <QElapsedTimer>
#include <QTest>

class tst_TuoEmailAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void syntax_data();
    void syntax();
    void lengthLimits_data();
    void lengthLimits();
    void hostileInputIsLinear_data();
    void hostileInputIsLinear();
};

void tst_TuoEmailAddress::syntax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    // dot-atom local parts
    QTest::newRow("plain") << QStringLiteral("john.doe@example.com") << true;
    QTest::newRow("single characters") << QStringLiteral("a@b") << true;
    QTest::newRow("every atext special") << QStringLiteral("!#$%&'*+-/=?^_`{|}~@example.org") << true;
    QTest::newRow("plus tag") << QStringLiteral("user+mailbox@example.com") << true;
    QTest::newRow("digits only") << QStringLiteral("1234@example.com") << true;
    QTest::newRow("upper case") << QStringLiteral("John.Doe@Example.COM") << true;
    QTest::newRow("leading dot") << QStringLiteral(".john@example.com") << false;
    QTest::newRow("trailing dot") << QStringLiteral("john.@example.com") << false;
    QTest::newRow("double dot") << QStringLiteral("john..doe@example.com") << false;
    QTest::newRow("empty local part") << QStringLiteral("@example.com") << false;
    QTest::newRow("comma") << QStringLiteral("john,doe@example.com") << false;
    QTest::newRow("unquoted space") << QStringLiteral("john doe@example.com") << false;
    QTest::newRow("parenthesis comment") << QStringLiteral("john(comment)@example.com") << false;
    QTest::newRow("non-ASCII letter") << QStringLiteral("j\u00f6rg@example.com") << false;
    QTest::newRow("code unit zero") << QString(
        QStringLiteral("john") + QChar(0) + QStringLiteral("@example.com"))
                                    << false;

    // quoted-string local parts
    QTest::newRow("quoted with space") << QStringLiteral("\"john doe\"@example.com") << true;
    QTest::newRow("quoted with tab") << QStringLiteral("\"john\tdoe\"@example.com") << true;
    QTest::newRow("quoted specials") << QStringLiteral("\"a@b,c;d<e>[f]\"@example.com") << true;
    QTest::newRow("quoted pair quote") << QStringLiteral("\"a\\\"b\"@example.com") << true;
    QTest::newRow("quoted pair backslash") << QStringLiteral("\"a\\\\b\"@example.com") << true;
    QTest::newRow("empty quoted string") << QStringLiteral("\"\"@example.com") << true;
    QTest::newRow("unescaped quote") << QStringLiteral("\"a\"b\"@example.com") << false;
    QTest::newRow("unescaped backslash at end") << QStringLiteral("\"ab\\\"@example.com") << false;
    QTest::newRow("unterminated quote") << QStringLiteral("\"john@example.com") << false;
    QTest::newRow("quote then atom") << QStringLiteral("\"john\".doe@example.com") << false;
    QTest::newRow("line feed in quotes") << QStringLiteral("\"a\nb\"@example.com") << false;
    QTest::newRow("quoted pair of line feed") << QStringLiteral("\"a\\\nb\"@example.com") << false;

    // domains
    QTest::newRow("single label") << QStringLiteral("root@localhost") << true;
    QTest::newRow("hyphen inside label") << QStringLiteral("a@my-host.example-domain.com") << true;
    QTest::newRow("numeric labels") << QStringLiteral("a@123.456") << true;
    QTest::newRow("no domain") << QStringLiteral("john@") << false;
    QTest::newRow("no at sign") << QStringLiteral("john") << false;
    QTest::newRow("two at signs") << QStringLiteral("a@b@example.com") << false;
    QTest::newRow("label starts with hyphen") << QStringLiteral("a@-example.com") << false;
    QTest::newRow("label ends with hyphen") << QStringLiteral("a@example-.com") << false;
    QTest::newRow("empty label") << QStringLiteral("a@example..com") << false;
    QTest::newRow("leading dot in domain") << QStringLiteral("a@.example.com") << false;
    QTest::newRow("trailing dot in domain") << QStringLiteral("a@example.com.") << false;
    QTest::newRow("underscore in domain") << QStringLiteral("a@ex_ample.com") << false;
    QTest::newRow("non-ASCII domain") << QStringLiteral("a@b\u00fccher.example") << false;
    QTest::newRow("display name") << QStringLiteral("John Doe <john@example.com>") << false;
    QTest::newRow("angle brackets") << QStringLiteral("<john@example.com>") << false;
    QTest::newRow("leading space") << QStringLiteral(" john@example.com") << false;
    QTest::newRow("trailing space") << QStringLiteral("john@example.com ") << false;
    QTest::newRow("empty") << QString() << false;

    // address literals
    QTest::newRow("IPv4") << QStringLiteral("a@[192.168.0.1]") << true;
    QTest::newRow("IPv4 bounds") << QStringLiteral("a@[0.0.0.255]") << true;
    QTest::newRow("IPv4 octet too big") << QStringLiteral("a@[192.168.0.256]") << false;
    QTest::newRow("IPv4 four digits") << QStringLiteral("a@[192.168.0.0001]") << false;
    QTest::newRow("IPv4 three parts") << QStringLiteral("a@[192.168.0]") << false;
    QTest::newRow("IPv4 five parts") << QStringLiteral("a@[1.2.3.4.5]") << false;
    QTest::newRow("IPv4 empty part") << QStringLiteral("a@[1..3.4]") << false;
    QTest::newRow("IPv4 unbracketed") << QStringLiteral("a@192.168.0.1") << true; // numeric labels
    QTest::newRow("unclosed literal") << QStringLiteral("a@[192.168.0.1") << false;
    QTest::newRow("text after literal") << QStringLiteral("a@[192.168.0.1]x") << false;
    QTest::newRow("empty literal") << QStringLiteral("a@[]") << false;
    QTest::newRow("IPv6 full") << QStringLiteral("a@[IPv6:2001:db8:0:0:0:0:2:1]") << true;
    QTest::newRow("IPv6 compressed") << QStringLiteral("a@[IPv6:2001:db8::1]") << true;
    QTest::newRow("IPv6 loopback") << QStringLiteral("a@[IPv6:::1]") << true;
    QTest::newRow("IPv6 unspecified") << QStringLiteral("a@[IPv6:::]") << true;
    QTest::newRow("IPv6 trailing compression") << QStringLiteral("a@[IPv6:fe80::]") << true;
    QTest::newRow("IPv6 tag any case") << QStringLiteral("a@[ipv6:ABCD::EF01]") << true;
    QTest::newRow("IPv6 with IPv4") << QStringLiteral("a@[IPv6:::ffff:192.0.2.1]") << true;
    QTest::newRow("IPv6 full with IPv4") << QStringLiteral("a@[IPv6:1:2:3:4:5:6:192.0.2.1]") << true;
    QTest::newRow("IPv6 nine groups") << QStringLiteral("a@[IPv6:1:2:3:4:5:6:7:8:9]") << false;
    QTest::newRow("IPv6 seven groups") << QStringLiteral("a@[IPv6:1:2:3:4:5:6:7]") << false;
    QTest::newRow("IPv6 compression too many") << QStringLiteral("a@[IPv6:1:2:3:4::5:6:7:8]") << false;
    QTest::newRow("IPv6 two compressions") << QStringLiteral("a@[IPv6:1::2::3]") << false;
    QTest::newRow("IPv6 triple colon") << QStringLiteral("a@[IPv6:1:::2]") << false;
    QTest::newRow("IPv6 leading single colon") << QStringLiteral("a@[IPv6::1:2:3:4:5:6:7]") << false;
    QTest::newRow("IPv6 trailing single colon") << QStringLiteral("a@[IPv6:1:2:3:4:5:6:7:]") << false;
    QTest::newRow("IPv6 five hex digits") << QStringLiteral("a@[IPv6:12345::1]") << false;
    QTest::newRow("IPv6 not hex") << QStringLiteral("a@[IPv6:2001:db8::g]") << false;
    QTest::newRow("IPv6 too many with IPv4") << QStringLiteral("a@[IPv6:1:2:3:4:5:6:7:1.2.3.4]") << false;
    QTest::newRow("IPv6 IPv4 not last") << QStringLiteral("a@[IPv6:::1.2.3.4:1]") << false;
    QTest::newRow("IPv6 without tag") << QStringLiteral("a@[2001:db8::1]") << false;
    QTest::newRow("general literal tag") << QStringLiteral("a@[x400:something]") << false;
}

void tst_TuoEmailAddress::syntax()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(TuoEmailAddress::isValidSimpleAddress(text), valid);
}

void tst_TuoEmailAddress::lengthLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    const QString label63(63, QLatin1Char('l'));
    QTest::newRow("local part of 64")
        << QString(QString(64, QLatin1Char('a')) + QStringLiteral("@example.com")) << true;
    QTest::newRow("local part of 65")
        << QString(QString(65, QLatin1Char('a')) + QStringLiteral("@example.com")) << false;
    // The quotes count towards the 64 octets.
    QTest::newRow("quoted local part of 64")
        << QString(QLatin1Char('"') + QString(62, QLatin1Char(' ')) + QStringLiteral("\"@example.com"))
        << true;
    QTest::newRow("quoted local part of 65")
        << QString(QLatin1Char('"') + QString(63, QLatin1Char(' ')) + QStringLiteral("\"@example.com"))
        << false;
    QTest::newRow("label of 63") << QString(QStringLiteral("a@") + label63 + QStringLiteral(".com")) << true;
    QTest::newRow("label of 64") << QString(QStringLiteral("a@") + label63 + QStringLiteral("l.com"))
                                 << false;
    // Four labels of 63 and one of 1 separated by dots: 4 * 64 + 1 = 257 characters; trimming the
    // last label away and shortening the first gives exactly 255.
    const QString domain255 = QString(61, QLatin1Char('l')) + QLatin1Char('.') + label63 + QLatin1Char('.')
        + label63 + QLatin1Char('.') + label63 + QStringLiteral(".a");
    QCOMPARE(domain255.size(), 255);
    QTest::newRow("domain of 255") << QString(QStringLiteral("a@") + domain255) << true;
    QTest::newRow("domain of 256") << QString(QStringLiteral("a@l") + domain255) << false;
}

void tst_TuoEmailAddress::lengthLimits()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(TuoEmailAddress::isValidSimpleAddress(text), valid);
}

// Inputs that make backtracking matchers take exponential or quadratic time. A million code units
// take milliseconds when every character is looked at a bounded number of times.
void tst_TuoEmailAddress::hostileInputIsLinear_data()
{
    QTest::addColumn<QString>("text");

    constexpr int n = 1 << 20;
    QTest::newRow("long atom, no at sign") << QString(n, QLatin1Char('a'));
    QTest::newRow("long atom ending in bang") << QString(QString(n, QLatin1Char('a')) + QLatin1Char('!'));
    QTest::newRow("dots and atoms") << QString(QStringLiteral("a.").repeated(n / 2) + QStringLiteral("@"));
    QTest::newRow("quoted pairs unterminated")
        << QString(QLatin1Char('"') + QStringLiteral("\\a").repeated(n / 2));
    QTest::newRow("long domain of labels")
        << QString(QStringLiteral("a@") + QStringLiteral("a-a.").repeated(n / 4) + QLatin1Char('-'));
    QTest::newRow("long hyphen run") << QString(
        QStringLiteral("a@a") + QString(n, QLatin1Char('-')) + QLatin1Char('a'));
    QTest::newRow("many at signs") << QString(n, QLatin1Char('@'));
    QTest::newRow("long IPv6 literal")
        << QString(QStringLiteral("a@[IPv6:") + QStringLiteral("1:").repeated(n / 2) + QLatin1Char(']'));
    QTest::newRow("long IPv4 literal")
        << QString(QStringLiteral("a@[") + QStringLiteral("1.").repeated(n / 2) + QLatin1Char(']'));
}

void tst_TuoEmailAddress::hostileInputIsLinear()
{
    QFETCH(QString, text);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!TuoEmailAddress::isValidSimpleAddress(text));
    // Generous enough for sanitizer and debug builds on a loaded machine; a quadratic parse of a
    // million characters would take hours.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QStringLiteral("took %1 ms").arg(timer.elapsed())));
}

QTEST_APPLESS_MAIN(tst_TuoEmailAddress)
#include "tst_tuoemailaddress.moc"
