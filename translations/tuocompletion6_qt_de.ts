<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TuoCompletionBox</name>
    <message>
        <source>Completions</source>
        <comment>@info:accessible name of the completion popup</comment>
        <translation>Vervollständigungen</translation>
    </message>
    <message>
        <source>Matches for the typed text: Up and Down choose one, Return accepts it, Escape closes the list.</source>
        <comment>@info:accessible description of the completion popup</comment>
        <translation>Treffer für den eingegebenen Text: Auf und Ab wählen einen aus, Eingabe übernimmt ihn, Escape schließt die Liste.</translation>
    </message>
</context>
<context>
    <name>TuoHistoryComboBox</name>
    <message>
        <source>Clear &amp;History</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Verlauf löschen</translation>
    </message>
</context>
<context>
    <name>TuoLineEdit</name>
    <message>
        <source>None</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Dropdown List</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Aufklappliste</translation>
    </message>
    <message>
        <source>Short Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Automatisch (kurz)</translation>
    </message>
    <message>
        <source>Dropdown List &amp;&amp; Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Aufklappliste &amp;&amp; automatisch</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Standard</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>Text Completion</source>
        <comment>@title:menu</comment>
        <translation>Textvervollständigung</translation>
    </message>
</context>
</TS>
