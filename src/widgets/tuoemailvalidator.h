// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOEMAILVALIDATOR_H
#define TUOEMAILVALIDATOR_H

#include <tuocompletion_export.h>

#include <QValidator>

/**
 * @brief A validator for input fields that take one e-mail address.
 *
 * The text is Acceptable when it is exactly one plain address, local-part\@domain, without display
 * name, comments or surrounding whitespace (for example john.doe\@example.com, "john doe"\@example.com,
 * root\@localhost or user\@[192.0.2.1]). Any other text that holds whitespace is Invalid, so a field
 * refuses typed spaces; everything else is Intermediate, a text that may still grow into an address.
 * fixup() removes surrounding whitespace, such as that of a pasted address.
 *
 * The validator keeps no state and may be shared by several widgets; it belongs to its parent.
 *
 * Example:
 * @snippet snippets.cpp validator
 */
class TUOCOMPLETION_EXPORT TuoEmailValidator : public QValidator
{
    Q_OBJECT

public:
    /// Creates a validator owned by @p parent.
    explicit TuoEmailValidator(QObject *parent = nullptr);
    /// Destroys the validator.
    ~TuoEmailValidator() override;

    /**
     * Acceptable for one valid plain address, else Invalid when @p input holds a whitespace
     * character (QChar::isSpace), else Intermediate. Neither @p input nor @p pos is changed, and
     * @p pos takes no part in the decision.
     */
    State validate(QString &input, int &pos) const override;

    /// Replaces @p input by input.trimmed(); whitespace inside the text is left alone.
    void fixup(QString &input) const override;

private:
    Q_DISABLE_COPY(TuoEmailValidator)
};

#endif
