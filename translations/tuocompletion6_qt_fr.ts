<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>TuoCompletionBox</name>
    <message>
        <source>Completions</source>
        <comment>@info:accessible name of the completion popup</comment>
        <translation>Complètements</translation>
    </message>
    <message>
        <source>Matches for the typed text: Up and Down choose one, Return accepts it, Escape closes the list.</source>
        <comment>@info:accessible description of the completion popup</comment>
        <translation>Correspondances du texte saisi : Haut et Bas en choisissent une, Entrée l’accepte, Échap ferme la liste.</translation>
    </message>
</context>
<context>
    <name>TuoHistoryComboBox</name>
    <message>
        <source>Clear &amp;History</source>
        <comment>@action:inmenu</comment>
        <translation>Effacer l&apos;&amp;historique</translation>
    </message>
</context>
<context>
    <name>TuoLineEdit</name>
    <message>
        <source>None</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Manuelle</translation>
    </message>
    <message>
        <source>Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Dropdown List</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Liste déroulante</translation>
    </message>
    <message>
        <source>Short Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Automatique (courte)</translation>
    </message>
    <message>
        <source>Dropdown List &amp;&amp; Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Liste déroulante &amp;&amp; automatique</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Effacer</translation>
    </message>
    <message>
        <source>Text Completion</source>
        <comment>@title:menu</comment>
        <translation>Complétion de texte</translation>
    </message>
</context>
</TS>
