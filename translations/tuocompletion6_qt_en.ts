<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>TuoCompletionBox</name>
    <message>
        <source>Completions</source>
        <comment>@info:accessible name of the completion popup</comment>
        <translation>Completions</translation>
    </message>
    <message>
        <source>Matches for the typed text: Up and Down choose one, Return accepts it, Escape closes the list.</source>
        <comment>@info:accessible description of the completion popup</comment>
        <translation>Matches for the typed text: Up and Down choose one, Return accepts it, Escape closes the list.</translation>
    </message>
</context>
<context>
    <name>TuoHistoryComboBox</name>
    <message>
        <source>Clear &amp;History</source>
        <comment>@action:inmenu</comment>
        <translation>Clear &amp;History</translation>
    </message>
</context>
<context>
    <name>TuoLineEdit</name>
    <message>
        <source>None</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>None</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Dropdown List</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Dropdown List</translation>
    </message>
    <message>
        <source>Short Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Short Automatic</translation>
    </message>
    <message>
        <source>Dropdown List &amp;&amp; Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Dropdown List &amp;&amp; Automatic</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Default</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <comment>@action:inmenu</comment>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>Text Completion</source>
        <comment>@title:menu</comment>
        <translation>Text Completion</translation>
    </message>
</context>
</TS>
