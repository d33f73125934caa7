<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>FileSizes</name>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> KB</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> Bytes</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>Common Graphic Files</source>
        <translation>Gängige Grafikdateien</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>TIFF Bitmap</source>
        <translation>TIFF-Bitmap</translation>
    </message>
    <message>
        <source>CompuServe Bitmap</source>
        <translation>CompuServe-Bitmap</translation>
    </message>
    <message>
        <source>JPEG Bitmap</source>
        <translation>JPEG-Bitmap</translation>
    </message>
    <message>
        <source>PaintBrush</source>
        <translation>PaintBrush</translation>
    </message>
    <message>
        <source>Windows Bitmap</source>
        <translation>Windows-Bitmap</translation>
    </message>
    <message>
        <source>Raw Bitmap</source>
        <translation>Raw-Bitmap</translation>
    </message>
    <message>
        <source>Windows Icon</source>
        <translation>Windows-Symbol</translation>
    </message>
    <message>
        <source>Windows Cursor</source>
        <translation>Windows-Mauszeiger</translation>
    </message>
    <message>
        <source>Portable Network Graphics</source>
        <translation>Portable Network Graphics</translation>
    </message>
    <message>
        <source>DICOM Bitmap</source>
        <translation>DICOM-Bitmap</translation>
    </message>
    <message>
        <source>Windows Metafile</source>
        <translation>Windows-Metadatei</translation>
    </message>
    <message>
        <source>Enhanced Windows Metafile</source>
        <translation>Erweiterte Windows-Metadatei</translation>
    </message>
    <message>
        <source>Targa Bitmap</source>
        <translation>Targa-Bitmap</translation>
    </message>
    <message>
        <source>Portable Pixmap, GrayMap, BitMap</source>
        <translation>Portable Pixmap, GrayMap, BitMap</translation>
    </message>
    <message>
        <source>Wireless Bitmap</source>
        <translation>Wireless Bitmap</translation>
    </message>
    <message>
        <source>JPEG2000</source>
        <translation>JPEG 2000</translation>
    </message>
    <message>
        <source>JPEG2000 Code Stream</source>
        <translation>JPEG-2000-Codestream</translation>
    </message>
    <message>
        <source>PostScript Level 2</source>
        <translation>PostScript Level 2</translation>
    </message>
    <message>
        <source>Adobe PDF</source>
        <translation>Adobe PDF</translation>
    </message>
    <message>
        <source>Multipage PCX</source>
        <translation>Mehrseitiges PCX</translation>
    </message>
    <message>
        <source>Camera RAW</source>
        <translation>Kamera-RAW</translation>
    </message>
    <message>
        <source>Photoshop PSD</source>
        <translation>Photoshop PSD</translation>
    </message>
    <message>
        <source>Microsoft HD Photo</source>
        <translation>Microsoft HD Photo</translation>
    </message>
    <message>
        <source>WebP Image</source>
        <translation>WebP-Bild</translation>
    </message>
    <message>
        <source>HEIF Image</source>
        <translation>HEIF-Bild</translation>
    </message>
    <message>
        <source>AVIF Image</source>
        <translation>AVIF-Bild</translation>
    </message>
    <message>
        <source>JPEG XL Image</source>
        <translation>JPEG-XL-Bild</translation>
    </message>
    <message>
        <source>Video for Windows</source>
        <translation>Video für Windows</translation>
    </message>
    <message>
        <source>Mpeg</source>
        <translation>MPEG</translation>
    </message>
    <message>
        <source>Windows Media Video</source>
        <translation>Windows Media Video</translation>
    </message>
    <message>
        <source>Coverter Profile</source>
        <translation>Konverter-Profil</translation>
    </message>
    <message>
        <source>PDF Document</source>
        <translation>PDF-Dokument</translation>
    </message>
</context>
<context>
    <name>ImageListModel</name>
    <message>
        <source> Path</source>
        <translation> Pfad</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
</context>
<context>
    <name>ImagePresets</name>
    <message>
        <source>Screen (96 ppi)</source>
        <translation>Bildschirm (96 ppi)</translation>
    </message>
    <message>
        <source>Print (300 ppi, quality 90)</source>
        <translation>Druck (300 ppi, Qualität 90)</translation>
    </message>
    <message>
        <source>Archive (full resolution)</source>
        <translation>Archiv (volle Auflösung)</translation>
    </message>
    <message>
        <source>Small (150 ppi, quality 75)</source>
        <translation>Klein (150 ppi, Qualität 75)</translation>
    </message>
</context>
<context>
    <name>Languages</name>
    <message>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Tschechisch</translation>
    </message>
    <message>
        <source>Chinese (simplified)</source>
        <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
        <source>Chinese (traditional)</source>
        <translation>Chinesisch (traditionell)</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>Dänisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>Estnisch</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Finnisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Hindi</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>Croatian</source>
        <translation>Kroatisch</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>Ungarisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Latvian</source>
        <translation>Lettisch</translation>
    </message>
    <message>
        <source>Lithuanian</source>
        <translation>Litauisch</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>Norwegisch</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polnisch</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>Rumänisch</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>Slovak</source>
        <translation>Slowakisch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Schwedisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
</context>
<context>
    <name>PageSizes</name>
    <message>
        <source>10x11</source>
        <translation>10x11</translation>
    </message>
    <message>
        <source>10x14</source>
        <translation>10x14</translation>
    </message>
    <message>
        <source>11x17</source>
        <translation>11x17</translation>
    </message>
    <message>
        <source>12x11</source>
        <translation>12x11</translation>
    </message>
    <message>
        <source>15x11</source>
        <translation>15x11</translation>
    </message>
    <message>
        <source>6 3/4 Letter</source>
        <translation>6 3/4 Letter</translation>
    </message>
    <message>
        <source>9x11</source>
        <translation>9x11</translation>
    </message>
    <message>
        <source>A2</source>
        <translation>A2</translation>
    </message>
    <message>
        <source>A3</source>
        <translation>A3</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message>
        <source>A6</source>
        <translation>A6</translation>
    </message>
    <message>
        <source>B4(ISO)</source>
        <translation>B4(ISO)</translation>
    </message>
    <message>
        <source>B5(ISO)</source>
        <translation>B5(ISO)</translation>
    </message>
    <message>
        <source>B6(JIS)</source>
        <translation>B6(JIS)</translation>
    </message>
    <message>
        <source>C size sheet</source>
        <translation>Bogen C</translation>
    </message>
    <message>
        <source>D size sheet</source>
        <translation>Bogen D</translation>
    </message>
    <message>
        <source>E size sheet</source>
        <translation>Bogen E</translation>
    </message>
    <message>
        <source>Executive</source>
        <translation>Executive</translation>
    </message>
    <message>
        <source>Folio</source>
        <translation>Folio</translation>
    </message>
    <message>
        <source>Ledger</source>
        <translation>Ledger</translation>
    </message>
    <message>
        <source>PRC 16K</source>
        <translation>PRC 16K</translation>
    </message>
    <message>
        <source>PRC 32K</source>
        <translation>PRC 32K</translation>
    </message>
    <message>
        <source>Quarto</source>
        <translation>Quarto</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>Statement</translation>
    </message>
    <message>
        <source>Super A</source>
        <translation>Super A</translation>
    </message>
    <message>
        <source>Super B</source>
        <translation>Super B</translation>
    </message>
    <message>
        <source>Tabloid</source>
        <translation>Tabloid</translation>
    </message>
    <message>
        <source>Notepaper</source>
        <translation>Notizpapier</translation>
    </message>
    <message>
        <source>Envelope</source>
        <translation>Umschlag</translation>
    </message>
    <message>
        <source>Envelope #10</source>
        <translation>Umschlag #10</translation>
    </message>
    <message>
        <source>Envelope #11</source>
        <translation>Umschlag #11</translation>
    </message>
    <message>
        <source>Envelope #12</source>
        <translation>Umschlag #12</translation>
    </message>
    <message>
        <source>Envelope #14</source>
        <translation>Umschlag #14</translation>
    </message>
    <message>
        <source>Envelope #9</source>
        <translation>Umschlag #9</translation>
    </message>
    <message>
        <source>Letter paper</source>
        <translation>Letter-Papier</translation>
    </message>
    <message>
        <source>Legal paper</source>
        <translation>Legal-Papier</translation>
    </message>
</context>
<context>
    <name>SettingsProblem</name>
    <message>
        <source>Password encryption: &quot;%1&quot; is ticked, but only one of the password and its repeat is filled in.</source>
        <translation>Passwortverschlüsselung: „%1“ ist angekreuzt, aber nur eines der beiden Passwortfelder ist ausgefüllt.</translation>
    </message>
    <message>
        <source>Password encryption: &quot;%1&quot; is ticked, but the password and its repeat do not match.</source>
        <translation>Passwortverschlüsselung: „%1“ ist angekreuzt, aber das Passwort und seine Wiederholung stimmen nicht überein.</translation>
    </message>
    <message>
        <source>Password encryption: the password of &quot;%1&quot; has characters that %2 cannot keep (it takes Western European letters only); 256-bit AES takes any Unicode password.</source>
        <translation>Passwortverschlüsselung: Das Passwort von „%1“ enthält Zeichen, die %2 nicht speichern kann (nur westeuropäische Buchstaben); 256-Bit-AES nimmt jedes Unicode-Passwort.</translation>
    </message>
    <message>
        <source>PDF/A-2b cannot be password protected: turn off either &quot;PDF/A-2b (for archiving)&quot; or the password encryption.</source>
        <translation>PDF/A-2b kann nicht mit einem Passwort geschützt werden: Schalten Sie entweder „PDF/A-2b (zur Archivierung)“ oder die Passwortverschlüsselung aus.</translation>
    </message>
</context>
<context>
    <name>TAboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>WebSite:</source>
        <translation>Webseite:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TActions</name>
    <message>
        <source>New Profile...</source>
        <translation>Neues Profil...</translation>
    </message>
    <message>
        <source>Open Profile...</source>
        <translation>Profil öffnen...</translation>
    </message>
    <message>
        <source>Save Profile</source>
        <translation>Profil speichern</translation>
    </message>
    <message>
        <source>Save Profile as...</source>
        <translation>Profil speichern unter...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>Bilder hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Listenansicht</translation>
    </message>
    <message>
        <source>Thumb View</source>
        <translation>Miniaturansicht</translation>
    </message>
    <message>
        <source>Color Scheme - Blue</source>
        <translation>Farbschema – Blau</translation>
    </message>
    <message>
        <source>Color Scheme - Silver</source>
        <translation>Farbschema – Silber</translation>
    </message>
    <message>
        <source>Color Scheme - Black</source>
        <translation>Farbschema – Schwarz</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Convert Now!</source>
        <translation>Jetzt &amp;konvertieren!</translation>
    </message>
    <message>
        <source>Website...</source>
        <translation>Webseite...</translation>
    </message>
    <message>
        <source>Online...</source>
        <translation>Online...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
</context>
<context>
    <name>TColorSwatch</name>
    <message>
        <source>Blue Color Scheme</source>
        <translation>Blaues Farbschema</translation>
    </message>
    <message>
        <source>Silver Color Scheme</source>
        <translation>Silbernes Farbschema</translation>
    </message>
    <message>
        <source>Black Color Scheme</source>
        <translation>Schwarzes Farbschema</translation>
    </message>
</context>
<context>
    <name>TGeneralPage</name>
    <message>
        <source>General Settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>General settings for PDF</source>
        <translation>Allgemeine Einstellungen für die PDF-Datei</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Build to Single PDF file</source>
        <translation>Eine einzige PDF-Datei erstellen</translation>
    </message>
    <message>
        <source>Build to individual PDF files</source>
        <translation>Einzelne PDF-Dateien erstellen</translation>
    </message>
    <message>
        <source>Output path:</source>
        <translation>Ausgabepfad:</translation>
    </message>
    <message>
        <source>Overwrite existing file without confirmation</source>
        <translation>Ohne Rückfrage überschreiben</translation>
    </message>
    <message>
        <source>Use default filename and save to default folder</source>
        <translation>Standardnamen im Standardordner verwenden</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Nachfragen</translation>
    </message>
    <message>
        <source>When filename exist:</source>
        <translation>Wenn die Datei existiert:</translation>
    </message>
    <message>
        <source>Open the directory when conversion completes</source>
        <translation>Ordner nach der Konvertierung öffnen</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Add Information to the Document</source>
        <translation>Informationen zum Dokument hinzufügen</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Thema:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Keywords:</source>
        <translation>Stichwörter:</translation>
    </message>
    <message>
        <source>PDF/A-2b (for archiving)</source>
        <translation>PDF/A-2b (zur Archivierung)</translation>
    </message>
    <message>
        <source>Writes PDF/A-2b: every font embedded, an sRGB colour profile and metadata for long-term archiving. It cannot be password protected.</source>
        <translation>Schreibt PDF/A-2b: alle Schriften eingebettet, ein sRGB-Farbprofil und Metadaten für die Langzeitarchivierung. Ein Kennwortschutz ist damit nicht möglich.</translation>
    </message>
</context>
<context>
    <name>TImageAdder</name>
    <message>
        <source>; skipped</source>
        <translation>; übersprungen</translation>
    </message>
</context>
<context>
    <name>TImagesPage</name>
    <message>
        <source>Add Images</source>
        <translation>Bilder hinzufügen</translation>
    </message>
    <message>
        <source>Add images to convert</source>
        <translation>Bilder zum Konvertieren hinzufügen</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Hinzufügen...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>MoveUp</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>MoveDown</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>List view</source>
        <translation>Listenansicht</translation>
    </message>
    <message>
        <source>Thumb view</source>
        <translation>Miniaturansicht</translation>
    </message>
</context>
<context>
    <name>TLayoutPage</name>
    <message>
        <source>Layout Settings</source>
        <translation>Layout-Einstellungen</translation>
    </message>
    <message>
        <source>Layout settings for PDF</source>
        <translation>Layout-Einstellungen für die PDF-Datei</translation>
    </message>
    <message>
        <source>Page Region</source>
        <translation>Seitenbereich</translation>
    </message>
    <message>
        <source>Row Count</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Column Count</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Image Border</source>
        <translation>Bildrand</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Around Space</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Image Argument</source>
        <translation>Bildoptionen</translation>
    </message>
    <message>
        <source>Auto Fit</source>
        <translation>Automatisch einpassen</translation>
    </message>
    <message>
        <source>Split Multi Frame Image</source>
        <translation>Mehrbilddateien aufteilen</translation>
    </message>
    <message>
        <source>Keep full resolution</source>
        <translation>Volle Auflösung behalten</translation>
    </message>
    <message>
        <source>The images keep their own pixels, placed as large as without it; JPEG files go into the PDF unchanged</source>
        <translation>Die Bilder behalten ihre eigenen Pixel und werden so groß platziert wie ohne diese Option; JPEG-Dateien kommen unverändert in die PDF-Datei</translation>
    </message>
    <message>
        <source>Image Output</source>
        <translation>Bildausgabe</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Sets the resolution of the Page page, the JPEG quality and full resolution at once</source>
        <translation>Setzt die Auflösung der Seiteneinstellungen, die JPEG-Qualität und die volle Auflösung auf einmal</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Auto: 100 with Auto Fit, 90 with a scale</source>
        <translation>Auto: 100 mit „Automatisch einpassen“, 90 mit Skalierung</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG-Qualität</translation>
    </message>
    <message>
        <source>From the pixel sizes of the listed images; photographs assumed</source>
        <translation>Aus den Pixelgrößen der Bilder in der Liste; Fotos angenommen</translation>
    </message>
    <message>
        <source>Estimated size: no images listed</source>
        <translation>Geschätzte Größe: keine Bilder in der Liste</translation>
    </message>
    <message>
        <source>Estimated size: about %1</source>
        <translation>Geschätzte Größe: etwa %1</translation>
    </message>
    <message>
        <source> (%1 of %2 images)</source>
        <translation> (%1 von %2 Bildern)</translation>
    </message>
</context>
<context>
    <name>TLayoutPreview</name>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>TMainWindow</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Convert Now!</source>
        <translation>Jetzt konvertieren!</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Remove Selected Images</source>
        <translation>Ausgewählte Bilder entfernen</translation>
    </message>
    <message>
        <source>Clear Images</source>
        <translation>Bildliste leeren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Build</source>
        <translation>&amp;Erstellen</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; already exists. Do you want to overwrite this file?</source>
        <translation>Die Datei „%1“ existiert bereits. Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>the file holds no profile</source>
        <translation>die Datei enthält kein Profil</translation>
    </message>
    <message>
        <source>Open Profile</source>
        <translation>Profil öffnen</translation>
    </message>
    <message>
        <source>Cannot open the profile &quot;%1&quot;: %2</source>
        <translation>Das Profil „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>New Profile</source>
        <translation>Neues Profil</translation>
    </message>
    <message>
        <source>Cannot write the profile &quot;%1&quot;: %2</source>
        <translation>Das Profil „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>Cannot save the profile &quot;%1&quot;: %2</source>
        <translation>Das Profil „%1“ kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>File is saved successfully!</source>
        <translation>Die Datei wurde erfolgreich gespeichert.</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>Bilder hinzufügen</translation>
    </message>
    <message>
        <source>These files were not added:
%1</source>
        <translation>Diese Dateien wurden nicht hinzugefügt:
%1</translation>
    </message>
    <message>
        <source>Cannot use the %1; pages are written without it.</source>
        <translation>Nicht verwendbar: %1. Die Seiten werden ohne Wasserzeichenbild geschrieben.</translation>
    </message>
    <message>
        <source>The conversion failed.
%1</source>
        <translation>Die Konvertierung ist fehlgeschlagen.
%1</translation>
    </message>
    <message>
        <source>These images could not be read and were left out:</source>
        <translation>Diese Bilder konnten nicht gelesen werden und wurden ausgelassen:</translation>
    </message>
    <message>
        <source>Conversion failed</source>
        <translation>Konvertierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <source>%1 is written.</source>
        <translation>%1 wurde geschrieben.</translation>
    </message>
    <message numerus="yes">
        <source>%n PDF files are written.</source>
        <translation>
            <numerusform>%n PDF-Datei wurde geschrieben.</numerusform>
            <numerusform>%n PDF-Dateien wurden geschrieben.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TMarginsBox</name>
    <message>
        <source>Margins</source>
        <translation>Ränder</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Oben:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Rechts:</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>Unten:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Links:</translation>
    </message>
    <message>
        <source>Space left free on each side of the page, in the page unit; the images are laid out inside it</source>
        <translation>Freier Raum an jeder Seite des Blatts, in der Seiteneinheit; die Bilder werden darin angeordnet</translation>
    </message>
</context>
<context>
    <name>TNavigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Page Settings</source>
        <translation>Seiteneinstellungen</translation>
    </message>
    <message>
        <source>Layout Settings</source>
        <translation>Layout-Einstellungen</translation>
    </message>
    <message>
        <source>Watermark Settings</source>
        <translation>Wasserzeichen</translation>
    </message>
    <message>
        <source>Security Settings</source>
        <translation>Sicherheitseinstellungen</translation>
    </message>
    <message>
        <source>Text Recognition</source>
        <translation>Texterkennung</translation>
    </message>
</context>
<context>
    <name>TPageLookBox</name>
    <message>
        <source>Placement and Labels</source>
        <translation>Platzierung und Beschriftung</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>Where each image sits in its cell</source>
        <translation>Wo jedes Bild in seiner Zelle sitzt</translation>
    </message>
    <message>
        <source>Image position</source>
        <translation>Bildposition</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Name without extension</source>
        <translation>Name ohne Endung</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Captions and page numbers are written in the watermark&apos;s font at this size</source>
        <translation>Beschriftungen und Seitenzahlen werden in der Schrift des Wasserzeichens in dieser Größe geschrieben</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Textgröße</translation>
    </message>
    <message>
        <source>Page {n} of {N}</source>
        <translation>Seite {n} von {N}</translation>
    </message>
    <message>
        <source>{n} is the page&apos;s number, {N} the number of pages</source>
        <translation>{n} ist die Nummer der Seite, {N} die Anzahl der Seiten</translation>
    </message>
    <message>
        <source>Bottom centre</source>
        <translation>Unten mittig</translation>
    </message>
    <message>
        <source>Page numbers</source>
        <translation>Seitenzahlen</translation>
    </message>
    <message>
        <source>Numbers at</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>A bookmark for each file</source>
        <translation>Ein Lesezeichen je Datei</translation>
    </message>
    <message>
        <source>The PDF opens with a list of the files, each leading to its first page</source>
        <translation>Die PDF-Datei öffnet sich mit einer Liste der Dateien, die jeweils zu ihrer ersten Seite führen</translation>
    </message>
</context>
<context>
    <name>TPageSettingsPage</name>
    <message>
        <source>Page Settings</source>
        <translation>Seiteneinstellungen</translation>
    </message>
    <message>
        <source>Page settings for PDF</source>
        <translation>Seiteneinstellungen für die PDF-Datei</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Predefined</source>
        <translation>Vordefiniert</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Same as image</source>
        <translation>Wie das Bild</translation>
    </message>
    <message>
        <source>Each page as large as its image at the image&apos;s own resolution; only with one image per page</source>
        <translation>Jede Seite so groß wie ihr Bild in dessen eigener Auflösung; nur mit einem Bild pro Seite</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Page unit:</source>
        <translation>Einheit:</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Portait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Each page turned to suit its first image</source>
        <translation>Jede Seite passend zu ihrem ersten Bild gedreht</translation>
    </message>
    <message>
        <source>Graphic</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Apply to images</source>
        <translation>Für Bilder</translation>
    </message>
    <message>
        <source>Images are resampled to this many pixels per inch of their printed size, never above their own pixels; when not ticked they get 96</source>
        <translation>Bilder werden auf so viele Pixel pro Zoll ihrer Druckgröße umgerechnet, nie über ihre eigenen Pixel hinaus; ohne Häkchen erhalten sie 96</translation>
    </message>
    <message>
        <source>Scale (%):</source>
        <translation>Skalierung (%):</translation>
    </message>
    <message>
        <source>Resolution (%1~%2 %3):</source>
        <translation>Auflösung (%1~%2 %3):</translation>
    </message>
</context>
<context>
    <name>TRecognitionPage</name>
    <message>
        <source>Text Recognition</source>
        <translation>Texterkennung</translation>
    </message>
    <message>
        <source>Searchable text recognised in every image</source>
        <translation>Durchsuchbarer Text, in jedem Bild erkannt</translation>
    </message>
    <message>
        <source>Make the text searchable</source>
        <translation>Text durchsuchbar machen</translation>
    </message>
    <message>
        <source>Languages of the text:</source>
        <translation>Sprachen des Textes:</translation>
    </message>
    <message>
        <source>Turn pages upright</source>
        <translation>Seiten aufrecht drehen</translation>
    </message>
    <message>
        <source>Straighten pages</source>
        <translation>Seiten begradigen</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Text recognition is not available: Tesseract or its language data is not installed (Debian: tesseract-ocr-eng and the other tesseract-ocr-LANG packages).</source>
        <translation>Texterkennung ist nicht verfügbar: Tesseract oder seine Sprachdaten sind nicht installiert (Debian: tesseract-ocr-eng und die anderen Pakete tesseract-ocr-LANG).</translation>
    </message>
    <message numerus="yes">
        <source>%n language(s) installed. Others come with the Debian packages tesseract-ocr-LANG.</source>
        <translation>
            <numerusform>%n Sprache installiert. Weitere kommen mit den Debian-Paketen tesseract-ocr-LANG.</numerusform>
            <numerusform>%n Sprachen installiert. Weitere kommen mit den Debian-Paketen tesseract-ocr-LANG.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSecurityPage</name>
    <message>
        <source>Security Settings</source>
        <translation>Sicherheitseinstellungen</translation>
    </message>
    <message>
        <source>Security settings for PDF</source>
        <translation>Sicherheitseinstellungen für die PDF-Datei</translation>
    </message>
    <message>
        <source>Enabled Password Encryption</source>
        <translation>Passwortverschlüsselung aktivieren</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Need password to open document</source>
        <translation>Passwort zum Öffnen des Dokuments verlangen</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>Passwort eingeben:</translation>
    </message>
    <message>
        <source>Repeat password:</source>
        <translation>Passwort wiederholen:</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Berechtigungen</translation>
    </message>
    <message>
        <source>Need password to edit document</source>
        <translation>Passwort zum Bearbeiten des Dokuments verlangen</translation>
    </message>
    <message>
        <source>Enable copying of text, image and other context</source>
        <translation>Kopieren von Text, Bildern und anderen Inhalten erlauben</translation>
    </message>
    <message>
        <source>Enable printing the document</source>
        <translation>Drucken des Dokuments erlauben</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algorithmus</translation>
    </message>
    <message>
        <source>Encryption Algorithm</source>
        <translation>Verschlüsselungsalgorithmus</translation>
    </message>
    <message>
        <source>40-bit </source>
        <translation>40-Bit </translation>
    </message>
    <message>
        <source>128-bit AES</source>
        <translation>128-Bit-AES</translation>
    </message>
    <message>
        <source>128-bit ARC-FOUR</source>
        <translation>128-Bit-ARC-FOUR</translation>
    </message>
    <message>
        <source>256-bit AES</source>
        <translation>256-Bit-AES</translation>
    </message>
    <message>
        <source>The RC4 choices (40-bit and ARC-FOUR) are weak; use them only for old readers.</source>
        <translation>RC4 (40-Bit und ARC-FOUR) ist schwach; nur für alte PDF-Betrachter verwenden.</translation>
    </message>
</context>
<context>
    <name>TUserDialogs</name>
    <message>
        <source>Save file</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot; cannot be read:
%2

Skip it and convert the other images?</source>
        <translation>Das Bild „%1“ kann nicht gelesen werden:
%2

Überspringen und die anderen Bilder konvertieren?</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>Über&amp;springen</translation>
    </message>
    <message>
        <source>Skip &amp;All</source>
        <translation>&amp;Alle überspringen</translation>
    </message>
</context>
<context>
    <name>TWaitDialog</name>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Vorbereitung...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling after the current image...</source>
        <translation>Abbruch nach dem aktuellen Bild...</translation>
    </message>
    <message>
        <source>Image %1 of %2</source>
        <translation>Bild %1 von %2</translation>
    </message>
    <message>
        <source>, document %1, page %2</source>
        <translation>, Dokument %1, Seite %2</translation>
    </message>
    <message>
        <source>Recognising text in image %1 of %2</source>
        <translation>Text wird erkannt: Bild %1 von %2</translation>
    </message>
</context>
<context>
    <name>TWatermarkFontDialog</name>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>Farbe...</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Farbe:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>TWatermarkPage</name>
    <message>
        <source>Watermark Settings</source>
        <translation>Wasserzeichen-Einstellungen</translation>
    </message>
    <message>
        <source>Watermark settings for PDF</source>
        <translation>Wasserzeichen-Einstellungen für die PDF-Datei</translation>
    </message>
    <message>
        <source>Add watermarks to the document</source>
        <translation>Wasserzeichen zum Dokument hinzufügen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Text Watermarks</source>
        <translation>Text-Wasserzeichen</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Schrift...</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Inhalt:</translation>
    </message>
    <message>
        <source>Image Watermarks</source>
        <translation>Bild-Wasserzeichen</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Pfad:</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Deckkraft:</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>Drehung:</translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation>Versatz</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Einheit:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Links:</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Oben:</translation>
    </message>
    <message>
        <source>Watermark picture</source>
        <translation>Wasserzeichenbild</translation>
    </message>
    <message>
        <source>Cannot use the %1</source>
        <translation>Nicht verwendbar: %1</translation>
    </message>
</context>
<context>
    <name>TWelcomePage</name>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>New Profile...</source>
        <translation>Neues Profil...</translation>
    </message>
    <message>
        <source>Open Profile...</source>
        <translation>Profil öffnen...</translation>
    </message>
</context>
<context>
    <name>Units</name>
    <message>
        <source>Centimeters</source>
        <translation>Zentimeter</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimeter</translation>
    </message>
    <message>
        <source>Inchs</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Inch</source>
        <translation>Zoll</translation>
    </message>
</context>
</TS>
