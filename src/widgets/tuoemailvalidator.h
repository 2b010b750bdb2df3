// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOEMAILVALIDATOR_H
#define TUOEMAILVALIDATOR_H

#include <tuocompletion_export.h>

#include <QValidator>

#include <memory>

class TuoEmailValidatorPrivate;

/**
 * @brief A validator for input fields that take one e-mail address, or a list of them.
 *
 * The text is Acceptable when it is exactly one plain address, local-part\@domain, without display
 * name, comments or surrounding whitespace (for example john.doe\@example.com, "john doe"\@example.com,
 * root\@localhost or user\@[192.0.2.1]). Any other text that holds whitespace is Invalid, so a field
 * refuses typed spaces; everything else is Intermediate, a text that may still grow into an address.
 * fixup() removes surrounding whitespace, such as that of a pasted address.
 *
 * In list mode (setListMode()) the text is a list of such addresses separated by commas, with optional
 * whitespace on either side of each comma ("ann\@example.org, bob\@example.net"); see validate().
 *
 * The validator keeps no state but its mode and may be shared by several widgets; it belongs to its
 * parent. A new validator takes one address.
 *
 * Example:
 * @snippet snippets.cpp validator
 */
class TUOCOMPLETION_EXPORT TuoEmailValidator : public QValidator
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(TuoEmailValidator)
    /// Whether the text is a comma-separated list of addresses (see setListMode()).
    Q_PROPERTY(bool listMode READ isListMode WRITE setListMode)

public:
    /// Creates a validator owned by @p parent.
    explicit TuoEmailValidator(QObject *parent = nullptr);
    /// Destroys the validator.
    ~TuoEmailValidator() override;

    /**
     * With @p enable true the text is judged as a list of addresses separated by commas; a text
     * without a comma is judged as one address, exactly as with list mode off. Emits
     * QValidator::changed() when the mode changes. Default: false.
     */
    void setListMode(bool enable);
    /// Whether the text is judged as a list of addresses.
    bool isListMode() const;

    /**
     * Acceptable for one valid plain address, else Invalid when @p input holds a whitespace
     * character (QChar::isSpace), else Intermediate. Neither @p input nor @p pos is changed, and
     * @p pos takes no part in the decision.
     *
     * In list mode @p input is cut into entries at its commas (not at those inside a quoted local part
     * that begins an entry); whitespace right after and right before a comma belongs to the
     * separator, not to the entries. Each entry is then judged as one address: the list is Invalid
     * when an entry is, Acceptable when every entry is, and Intermediate otherwise, as while the last
     * entry is being typed, after a trailing comma ("ann\@example.org, ") or with an empty entry.
     */
    State validate(QString &input, int &pos) const override;

    /**
     * Replaces @p input by input.trimmed(); whitespace inside the text is left alone. In list mode
     * each entry is trimmed, empty entries are dropped and the rest joined with ", ".
     */
    void fixup(QString &input) const override;

private:
    std::unique_ptr<TuoEmailValidatorPrivate> const d_ptr;
    Q_DISABLE_COPY(TuoEmailValidator)
};

#endif
