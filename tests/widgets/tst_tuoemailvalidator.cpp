// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <TuoEmailValidator>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
// pos plays no part: the answer is the same wherever the cursor is, and nothing is changed.
void verifyState(const TuoEmailValidator &validator, const QString &input, QValidator::State state)
{
    // The last position, 3, can lie past the end of a short input such as an empty one, so the
    // answer is also checked for a cursor outside the text.
    for (int pos : { 0, int(input.size()), 3 }) {
        // validate() takes both arguments by reference and could rewrite them, so each round
        // starts from fresh copies and compares them with the originals afterwards. A failing
        // QCOMPARE leaves only this helper; the calling test still runs its next statement.
        QString text = input;
        int p = pos;
        QCOMPARE(validator.validate(text, p), state);
        QCOMPARE(text, input);
        QCOMPARE(p, pos);
    }
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. A new table must keep that naming or
// its rows are never used.
class tst_TuoEmailValidator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void metaObject();
    void validate_data();
    void validate();
    void fixup_data();
    void fixup();
    void lineEditRefusesTypedWhitespace();
    void lineEditAcceptsPastedQuotedAddress();
    void listModeSetting();
    void validateList_data();
    void validateList();
    void fixupList_data();
    void fixupList();
    void lineEditTakesTypedList();
};

void tst_TuoEmailValidator::metaObject()
{
    QObject parent;
    // The parent on the stack deletes the validator at the end of the test, so there is no delete
    // here.
    auto *validator = new TuoEmailValidator(&parent);
    QCOMPARE(validator->parent(), &parent);
    // The class name comes from the meta-object. Without Q_OBJECT in the validator class, this
    // would yield the name of the base class instead.
    QCOMPARE(validator->metaObject()->className(), "TuoEmailValidator");
    QVERIFY(validator->inherits("QValidator"));
    QCOMPARE(qobject_cast<TuoEmailValidator *>(static_cast<QValidator *>(validator)), validator);
}

void tst_TuoEmailValidator::validate_data()
{
    // Column names and types must match the QFETCH lines in validate(), which look the values up
    // by name.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("state");

    const auto acceptable = QValidator::Acceptable;
    const auto intermediate = QValidator::Intermediate;
    const auto invalid = QValidator::Invalid;

    // Acceptable rows are complete addresses. A domain with a single label and bracketed IP
    // literals count as complete too.
    QTest::newRow("plain") << QStringLiteral("jane.doe@example.com") << acceptable;
    QTest::newRow("subdomains") << QStringLiteral("support@mail.eu.example.co.uk") << acceptable;
    QTest::newRow("plus tag") << QStringLiteral("jane+newsletter@example.org") << acceptable;
    QTest::newRow("apostrophe") << QStringLiteral("o'brien@example.ie") << acceptable;
    QTest::newRow("hyphenated domain") << QStringLiteral("info@my-shop.example") << acceptable;
    QTest::newRow("upper case") << QStringLiteral("Jane.Doe@Example.COM") << acceptable;
    QTest::newRow("single label domain") << QStringLiteral("root@localhost") << acceptable;
    QTest::newRow("IPv4 literal") << QStringLiteral("postmaster@[192.0.2.1]") << acceptable;
    QTest::newRow("IPv6 literal") << QStringLiteral("postmaster@[IPv6:2001:db8::1]") << acceptable;
    // Whitespace inside a quoted local part is part of a valid address, so it is accepted.
    QTest::newRow("quoted with space") << QStringLiteral("\"jane doe\"@example.com") << acceptable;

    // Intermediate covers more than unfinished typing. Text such as two at signs or a double dot
    // cannot be completed by adding to its end, yet it stays Intermediate so that a line edit
    // keeps it and the user can correct it.
    QTest::newRow("empty") << QString() << intermediate;
    QTest::newRow("bare local part") << QStringLiteral("jane") << intermediate;
    QTest::newRow("ends in at sign") << QStringLiteral("jane@") << intermediate;
    QTest::newRow("domain ends in dot") << QStringLiteral("jane@example.") << intermediate;
    QTest::newRow("only at sign") << QStringLiteral("@") << intermediate;
    QTest::newRow("no local part") << QStringLiteral("@example.com") << intermediate;
    QTest::newRow("double dot") << QStringLiteral("jane..doe@example.com") << intermediate;
    QTest::newRow("two at signs") << QStringLiteral("jane@doe@example.com") << intermediate;
    QTest::newRow("open quote") << QStringLiteral("\"jane") << intermediate;
    QTest::newRow("open literal") << QStringLiteral("jane@[192.0.2") << intermediate;
    QTest::newRow("angle brackets") << QStringLiteral("<jane@example.com>") << intermediate;
    QTest::newRow("non-ASCII") << QStringLiteral("j\u00fcrgen@example.de") << intermediate;
    // U+200B is a format character, not a space separator.
    QTest::newRow("zero-width space") << QStringLiteral("jane\u200b@example.com") << intermediate;

    // Whitespace decides between Intermediate and Invalid: text that is not a complete address and
    // contains whitespace is Invalid, and a line edit then refuses the change that led to it.
    QTest::newRow("inner space") << QStringLiteral("jane doe@example.com") << invalid;
    QTest::newRow("leading space") << QStringLiteral(" jane@example.com") << invalid;
    QTest::newRow("trailing space") << QStringLiteral("jane@example.com ") << invalid;
    QTest::newRow("only a space") << QStringLiteral(" ") << invalid;
    QTest::newRow("display name") << QStringLiteral("Jane Doe <jane@example.com>") << invalid;
    QTest::newRow("tab") << QStringLiteral("jane\t@example.com") << invalid;
    QTest::newRow("line feed") << QStringLiteral("jane@example.com\n") << invalid;
    QTest::newRow("vertical tab") << QStringLiteral("\vjane") << invalid;
    QTest::newRow("form feed") << QStringLiteral("ja\fne") << invalid;
    QTest::newRow("carriage return") << QStringLiteral("jane\r") << invalid;
    // The whitespace rule reaches beyond ASCII and beyond space separators: U+0085 is a control
    // character, and U+2028 and U+2029 are line and paragraph separators.
    QTest::newRow("next line") << QStringLiteral("jane\u0085") << invalid;
    QTest::newRow("no-break space") << QStringLiteral("jane@example.com\u00a0") << invalid;
    QTest::newRow("no-break space first") << QStringLiteral("\u00a0jane@example.com") << invalid;
    QTest::newRow("em space") << QStringLiteral("jane\u2003doe") << invalid;
    QTest::newRow("ideographic space") << QStringLiteral("jane\u3000") << invalid;
    QTest::newRow("line separator") << QStringLiteral("jane\u2028") << invalid;
    QTest::newRow("paragraph separator") << QStringLiteral("jane\u2029") << invalid;
    // The tab stands after the closing quote, so the quoted part does not excuse it.
    QTest::newRow("quoted tab after quote") << QStringLiteral("\"jane\"\t@example.com") << invalid;
}

void tst_TuoEmailValidator::validate()
{
    QFETCH(QString, input);
    QFETCH(QValidator::State, state);

    verifyState(TuoEmailValidator(), input, state);

    // Without a comma a list is one address, judged the same.
    QVERIFY(!input.contains(u','));
    // The check above keeps the two modes comparable. Two addresses joined by a comma are
    // Intermediate with list mode off but Acceptable with it on, so such a row belongs in
    // validateList_data().
    TuoEmailValidator list;
    list.setListMode(true);
    verifyState(list, input, state);
}

void tst_TuoEmailValidator::fixup_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("surrounding spaces")
        << QStringLiteral("  jane@example.com  ") << QStringLiteral("jane@example.com");
    QTest::newRow("pasted line") << QStringLiteral("\tjane@example.com\r\n")
                                 << QStringLiteral("jane@example.com");
    QTest::newRow("no-break spaces") << QStringLiteral("\u00a0jane@example.com\u00a0")
                                     << QStringLiteral("jane@example.com");
    // Only the ends are trimmed. The result here is still Invalid for validate(), so fixup() does
    // not promise an acceptable text.
    QTest::newRow("inner space kept")
        << QStringLiteral(" jane doe@example.com ") << QStringLiteral("jane doe@example.com");
    QTest::newRow("already trimmed") << QStringLiteral("jane@example.com")
                                     << QStringLiteral("jane@example.com");
    QTest::newRow("only whitespace") << QStringLiteral(" \t ") << QString();
}

void tst_TuoEmailValidator::fixup()
{
    QFETCH(QString, input);
    QFETCH(QString, fixed);

    // A const validator is enough because fixup() changes only the string passed in, here the
    // local copy made by QFETCH.
    const TuoEmailValidator validator;
    validator.fixup(input);
    QCOMPARE(input, fixed);
}

void tst_TuoEmailValidator::lineEditRefusesTypedWhitespace()
{
    QLineEdit edit;
    // setValidator() does not take ownership; the parent given to the constructor is what deletes
    // the validator.
    edit.setValidator(new TuoEmailValidator(&edit));
    // At the space the text would become "jane ", which is Invalid, so the edit stays at "jane"
    // and the next key makes it "janed".
    QTest::keyClicks(&edit, QStringLiteral("jane doe@"));
    QCOMPARE(edit.text(), QStringLiteral("janedoe@"));
    QVERIFY(!edit.hasAcceptableInput());
    QTest::keyClicks(&edit, QStringLiteral("example.com"));
    QCOMPARE(edit.text(), QStringLiteral("janedoe@example.com"));
    QVERIFY(edit.hasAcceptableInput());
}

void tst_TuoEmailValidator::lineEditAcceptsPastedQuotedAddress()
{
    QLineEdit edit;
    edit.setValidator(new TuoEmailValidator(&edit));
    // insert() adds the whole text in one step, so the validator judges the finished address and
    // not each prefix, where the space would follow a quote that is still open.
    edit.insert(QStringLiteral("\"jane doe\"@example.com"));
    QCOMPARE(edit.text(), QStringLiteral("\"jane doe\"@example.com"));
    QVERIFY(edit.hasAcceptableInput());
}

void tst_TuoEmailValidator::listModeSetting()
{
    TuoEmailValidator validator;
    QVERIFY(!validator.isListMode());
    // The spy has to exist before the first change, or the counts below would miss a signal.
    QSignalSpy changed(&validator, &QValidator::changed);
    // setProperty() returns true only for a property declared in the class. For an unknown name it
    // would create a dynamic property and return false.
    QVERIFY(validator.setProperty("listMode", true));
    QVERIFY(validator.isListMode());
    // Setting the value it already has must not emit changed() again, so the count stays at 1.
    validator.setListMode(true);
    QCOMPARE(changed.count(), 1);
    validator.setListMode(false);
    QVERIFY(!validator.isListMode());
    QCOMPARE(changed.count(), 2);

    // Off, a comma is just a character the single address check refuses.
    QString text = QStringLiteral("ann@example.org,bob@example.net");
    int pos = 0;
    QCOMPARE(validator.validate(text, pos), QValidator::Intermediate);
}

void tst_TuoEmailValidator::validateList_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("state");

    const auto acceptable = QValidator::Acceptable;
    const auto intermediate = QValidator::Intermediate;
    const auto invalid = QValidator::Invalid;

    // Whitespace is allowed next to a separating comma, before or after it, and need not be a
    // plain space.
    QTest::newRow("two") << QStringLiteral("ann@example.org, bob@example.net") << acceptable;
    QTest::newRow("without spaces") << QStringLiteral("ann@example.org,bob@example.net") << acceptable;
    QTest::newRow("spaces on both sides")
        << QStringLiteral("ann@example.org  ,  bob@example.net") << acceptable;
    QTest::newRow("tab after comma") << QStringLiteral("ann@example.org,\tbob@example.net") << acceptable;
    QTest::newRow("three, literal and single label")
        << QStringLiteral("ann@example.org, root@localhost, pm@[192.0.2.1]") << acceptable;
    QTest::newRow("quoted local part with comma")
        << QStringLiteral("\"doe, jane\"@example.org, bob@example.net") << acceptable;
    // The input reads "a\",b"@example.org. The backslash keeps the second quote from closing the
    // quoted part, so the comma is still inside it. A scan that ignored the backslash would split
    // the text there into two broken entries.
    QTest::newRow("escaped quote before comma") << QStringLiteral("\"a\\\",b\"@example.org") << acceptable;

    QTest::newRow("empty") << QString() << intermediate;
    QTest::newRow("last being typed") << QStringLiteral("ann@example.org, bo") << intermediate;
    QTest::newRow("last ends in at sign") << QStringLiteral("ann@example.org, bob@") << intermediate;
    // An empty entry is Intermediate wherever it stands, at the start, in the middle or at the
    // end. Otherwise a line edit would refuse the comma that begins the next address.
    QTest::newRow("trailing comma") << QStringLiteral("ann@example.org,") << intermediate;
    QTest::newRow("trailing separator") << QStringLiteral("ann@example.org, ") << intermediate;
    QTest::newRow("empty entry") << QStringLiteral("ann@example.org, , bob@example.net") << intermediate;
    QTest::newRow("leading comma") << QStringLiteral(", ann@example.org") << intermediate;
    QTest::newRow("first being edited") << QStringLiteral("ann@, bob@example.net") << intermediate;
    QTest::newRow("only commas") << QStringLiteral(",,") << intermediate;
    // The whole text is one entry with two at signs and no whitespace, hence Intermediate. With a
    // space after the semicolon, the same entry is Invalid.
    QTest::newRow("semicolon is no separator")
        << QStringLiteral("ann@example.org;bob@example.net") << intermediate;
    QTest::newRow("non-ASCII entry") << QStringLiteral("ann@example.org, j\u00fcrgen@example.de")
                                     << intermediate;

    // One Invalid entry makes the whole list Invalid, whatever its position and however good the
    // others are.
    QTest::newRow("inner space in last") << QStringLiteral("ann@example.org, bob smith") << invalid;
    QTest::newRow("inner space in first") << QStringLiteral("ann smith, bob@example.net") << invalid;
    QTest::newRow("display name") << QStringLiteral("Ann <ann@example.org>, bob@example.net") << invalid;
    // Whitespace at the outer ends of the text has no comma beside it and is refused, unlike
    // whitespace around a separator.
    QTest::newRow("leading space") << QStringLiteral(" ann@example.org, bob@example.net") << invalid;
    QTest::newRow("trailing space") << QStringLiteral("ann@example.org, bob@example.net ") << invalid;
    QTest::newRow("space before a missing comma") << QStringLiteral("ann@example.org ") << invalid;
    QTest::newRow("semicolon and space") << QStringLiteral("ann@example.org; bob@example.net") << invalid;
    // An open quote holds the rest of the text, commas included, as one entry.
    QTest::newRow("open quote") << QStringLiteral("\"doe, jane") << invalid;
}

void tst_TuoEmailValidator::validateList()
{
    QFETCH(QString, input);
    QFETCH(QValidator::State, state);

    TuoEmailValidator validator;
    // List mode is off by default, so it has to be set before the rows are judged.
    validator.setListMode(true);
    verifyState(validator, input, state);
}

void tst_TuoEmailValidator::fixupList_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("entries trimmed and joined") << QStringLiteral(" ann@example.org ,bob@example.net , ")
                                                << QStringLiteral("ann@example.org, bob@example.net");
    QTest::newRow("empty entries dropped") << QStringLiteral("ann@example.org,,, bob@example.net")
                                           << QStringLiteral("ann@example.org, bob@example.net");
    // Splitting follows the same quote rule as validation: the comma and space inside the quotes
    // stay, while the separating comma is normalised.
    QTest::newRow("quoted comma kept") << QStringLiteral("\"doe, jane\"@example.org ,x@example.net")
                                       << QStringLiteral("\"doe, jane\"@example.org, x@example.net");
    QTest::newRow("one address") << QStringLiteral("  ann@example.org \t")
                                 << QStringLiteral("ann@example.org");
    // The separator is normalised even though the first entry remains Invalid.
    QTest::newRow("inner space kept") << QStringLiteral("ann smith@example.org,bob@example.net")
                                      << QStringLiteral("ann smith@example.org, bob@example.net");
    QTest::newRow("nothing left") << QStringLiteral(" , ,") << QString();
}

void tst_TuoEmailValidator::fixupList()
{
    QFETCH(QString, input);
    QFETCH(QString, fixed);

    TuoEmailValidator validator;
    validator.setListMode(true);
    validator.fixup(input);
    QCOMPARE(input, fixed);
}

void tst_TuoEmailValidator::lineEditTakesTypedList()
{
    QLineEdit edit;
    auto *validator = new TuoEmailValidator(&edit);
    // This must come before the typing: with list mode off, the space after the comma would be
    // refused.
    validator->setListMode(true);
    edit.setValidator(validator);
    // The space after the comma is taken, the one inside the entry refused.
    QTest::keyClicks(&edit, QStringLiteral("ann@example.org, bo b@example.net"));
    // After "bo" the space would end the text without a comma beside it, which is Invalid, so it
    // is dropped and the next key completes "bob".
    QCOMPARE(edit.text(), QStringLiteral("ann@example.org, bob@example.net"));
    QVERIFY(edit.hasAcceptableInput());

    // An entry typed into the middle: Intermediate while it grows, Acceptable when complete.
    edit.setCursorPosition(int(QStringLiteral("ann@example.org").size()));
    QTest::keyClicks(&edit, QStringLiteral(", carl@"));
    QCOMPARE(edit.text(), QStringLiteral("ann@example.org, carl@, bob@example.net"));
    QVERIFY(!edit.hasAcceptableInput());
    QTest::keyClicks(&edit, QStringLiteral("example.com"));
    QVERIFY(edit.hasAcceptableInput());

    // A trailing separator is fixed up when editing ends.
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral(", "));
    QVERIFY(!edit.hasAcceptableInput());
    // When the text is not acceptable, QLineEdit calls fixup() on Return and emits returnPressed
    // only if the result is Acceptable. A count of 1 therefore shows that the fixed text passed
    // validation.
    QSignalSpy returned(&edit, &QLineEdit::returnPressed);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(returned.count(), 1);
    // The empty entry after the last comma is gone, and the entry typed into the middle keeps its
    // place.
    QCOMPARE(edit.text(), QStringLiteral("ann@example.org, carl@example.com, bob@example.net"));
}

// QLineEdit needs a widget application object, which a main without GUI support would not create.
// The moc file is included below because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(tst_TuoEmailValidator)
#include "tst_tuoemailvalidator.moc"
