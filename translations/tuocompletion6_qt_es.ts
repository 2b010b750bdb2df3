<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>TuoCompletionBox</name>
    <message>
        <source>Completions</source>
        <comment>@info:accessible name of the completion popup</comment>
        <translation>Completados</translation>
    </message>
    <message>
        <source>Matches for the typed text: Up and Down choose one, Return accepts it, Escape closes the list.</source>
        <comment>@info:accessible description of the completion popup</comment>
        <translation>Coincidencias del texto escrito: Arriba y Abajo eligen una, Intro la acepta, Escape cierra la lista.</translation>
    </message>
</context>
<context>
    <name>TuoHistoryComboBox</name>
    <message>
        <source>Clear &amp;History</source>
        <comment>@action:inmenu</comment>
        <translation>Borrar &amp;historial</translation>
    </message>
</context>
<context>
    <name>TuoLineEdit</name>
    <message>
        <source>None</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Dropdown List</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Lista desplegable</translation>
    </message>
    <message>
        <source>Short Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Automático (corto)</translation>
    </message>
    <message>
        <source>Dropdown List &amp;&amp; Automatic</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Lista desplegable &amp;&amp; automático</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>@item:inmenu Text Completion</comment>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Limpiar</translation>
    </message>
    <message>
        <source>Text Completion</source>
        <comment>@title:menu</comment>
        <translation>Completado de texto</translation>
    </message>
</context>
</TS>
