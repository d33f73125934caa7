<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>FileSizes</name>
    <message>
        <source> GB</source>
        <translation> Go</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> Mo</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> Ko</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> octets</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>Common Graphic Files</source>
        <translation>Fichiers graphiques courants</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>TIFF Bitmap</source>
        <translation>Image matricielle TIFF</translation>
    </message>
    <message>
        <source>CompuServe Bitmap</source>
        <translation>Image matricielle CompuServe</translation>
    </message>
    <message>
        <source>JPEG Bitmap</source>
        <translation>Image matricielle JPEG</translation>
    </message>
    <message>
        <source>PaintBrush</source>
        <translation>PaintBrush</translation>
    </message>
    <message>
        <source>Windows Bitmap</source>
        <translation>Image matricielle Windows</translation>
    </message>
    <message>
        <source>Raw Bitmap</source>
        <translation>Image matricielle brute</translation>
    </message>
    <message>
        <source>Windows Icon</source>
        <translation>Icône Windows</translation>
    </message>
    <message>
        <source>Windows Cursor</source>
        <translation>Curseur Windows</translation>
    </message>
    <message>
        <source>Portable Network Graphics</source>
        <translation>Portable Network Graphics</translation>
    </message>
    <message>
        <source>DICOM Bitmap</source>
        <translation>Image matricielle DICOM</translation>
    </message>
    <message>
        <source>Windows Metafile</source>
        <translation>Métafichier Windows</translation>
    </message>
    <message>
        <source>Enhanced Windows Metafile</source>
        <translation>Métafichier Windows amélioré</translation>
    </message>
    <message>
        <source>Targa Bitmap</source>
        <translation>Image matricielle Targa</translation>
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
        <translation>Flux de code JPEG 2000</translation>
    </message>
    <message>
        <source>PostScript Level 2</source>
        <translation>PostScript niveau 2</translation>
    </message>
    <message>
        <source>Adobe PDF</source>
        <translation>Adobe PDF</translation>
    </message>
    <message>
        <source>Multipage PCX</source>
        <translation>PCX multipage</translation>
    </message>
    <message>
        <source>Camera RAW</source>
        <translation>RAW d&apos;appareil photo</translation>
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
        <translation>Image WebP</translation>
    </message>
    <message>
        <source>HEIF Image</source>
        <translation>Image HEIF</translation>
    </message>
    <message>
        <source>AVIF Image</source>
        <translation>Image AVIF</translation>
    </message>
    <message>
        <source>JPEG XL Image</source>
        <translation>Image JPEG XL</translation>
    </message>
    <message>
        <source>Video for Windows</source>
        <translation>Video for Windows</translation>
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
        <translation>Profil du convertisseur</translation>
    </message>
    <message>
        <source>PDF Document</source>
        <translation>Document PDF</translation>
    </message>
</context>
<context>
    <name>ImageListModel</name>
    <message>
        <source> Path</source>
        <translation> Chemin</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
</context>
<context>
    <name>ImagePresets</name>
    <message>
        <source>Screen (96 ppi)</source>
        <translation>Écran (96 ppp)</translation>
    </message>
    <message>
        <source>Print (300 ppi, quality 90)</source>
        <translation>Impression (300 ppp, qualité 90)</translation>
    </message>
    <message>
        <source>Archive (full resolution)</source>
        <translation>Archive (pleine résolution)</translation>
    </message>
    <message>
        <source>Small (150 ppi, quality 75)</source>
        <translation>Petit (150 ppp, qualité 75)</translation>
    </message>
</context>
<context>
    <name>Languages</name>
    <message>
        <source>Arabic</source>
        <translation>Arabe</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Tchèque</translation>
    </message>
    <message>
        <source>Chinese (simplified)</source>
        <translation>Chinois (simplifié)</translation>
    </message>
    <message>
        <source>Chinese (traditional)</source>
        <translation>Chinois (traditionnel)</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>Danois</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Allemand</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grec</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>Estonien</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Finnois</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hébreu</translation>
    </message>
    <message>
        <source>Hindi</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>Croatian</source>
        <translation>Croate</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>Hongrois</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italien</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonais</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Coréen</translation>
    </message>
    <message>
        <source>Latvian</source>
        <translation>Letton</translation>
    </message>
    <message>
        <source>Lithuanian</source>
        <translation>Lituanien</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Néerlandais</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>Norvégien</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polonais</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugais</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>Roumain</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russe</translation>
    </message>
    <message>
        <source>Slovak</source>
        <translation>Slovaque</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Espagnol</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Suédois</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turc</translation>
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
        <translation>Feuille C</translation>
    </message>
    <message>
        <source>D size sheet</source>
        <translation>Feuille D</translation>
    </message>
    <message>
        <source>E size sheet</source>
        <translation>Feuille E</translation>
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
        <translation>Tabloïd</translation>
    </message>
    <message>
        <source>Notepaper</source>
        <translation>Papier à notes</translation>
    </message>
    <message>
        <source>Envelope</source>
        <translation>Enveloppe</translation>
    </message>
    <message>
        <source>Envelope #10</source>
        <translation>Enveloppe n° 10</translation>
    </message>
    <message>
        <source>Envelope #11</source>
        <translation>Enveloppe n° 11</translation>
    </message>
    <message>
        <source>Envelope #12</source>
        <translation>Enveloppe n° 12</translation>
    </message>
    <message>
        <source>Envelope #14</source>
        <translation>Enveloppe n° 14</translation>
    </message>
    <message>
        <source>Envelope #9</source>
        <translation>Enveloppe n° 9</translation>
    </message>
    <message>
        <source>Letter paper</source>
        <translation>Papier Letter</translation>
    </message>
    <message>
        <source>Legal paper</source>
        <translation>Papier Legal</translation>
    </message>
</context>
<context>
    <name>SettingsProblem</name>
    <message>
        <source>Password encryption: &quot;%1&quot; is ticked, but only one of the password and its repeat is filled in.</source>
        <translation>Chiffrement par mot de passe : « %1 » est coché, mais seul l'un des deux champs du mot de passe est rempli.</translation>
    </message>
    <message>
        <source>Password encryption: &quot;%1&quot; is ticked, but the password and its repeat do not match.</source>
        <translation>Chiffrement par mot de passe : « %1 » est coché, mais le mot de passe et sa confirmation ne correspondent pas.</translation>
    </message>
    <message>
        <source>Password encryption: the password of &quot;%1&quot; has characters that %2 cannot keep (it takes Western European letters only); 256-bit AES takes any Unicode password.</source>
        <translation>Chiffrement par mot de passe : le mot de passe de « %1 » contient des caractères que %2 ne peut pas conserver (lettres d'Europe occidentale uniquement) ; AES 256 bits accepte tout mot de passe Unicode.</translation>
    </message>
    <message>
        <source>PDF/A-2b cannot be password protected: turn off either &quot;PDF/A-2b (for archiving)&quot; or the password encryption.</source>
        <translation>Un PDF/A-2b ne peut pas être protégé par mot de passe : désactivez soit « PDF/A-2b (pour l'archivage) », soit le chiffrement par mot de passe.</translation>
    </message>
</context>
<context>
    <name>TAboutDialog</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>WebSite:</source>
        <translation>Site web&#xa0;:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>Courriel&#xa0;:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TActions</name>
    <message>
        <source>New Profile...</source>
        <translation>Nouveau profil...</translation>
    </message>
    <message>
        <source>Open Profile...</source>
        <translation>Ouvrir un profil...</translation>
    </message>
    <message>
        <source>Save Profile</source>
        <translation>Enregistrer le profil</translation>
    </message>
    <message>
        <source>Save Profile as...</source>
        <translation>Enregistrer le profil sous...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>Ajouter des images</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Vue en liste</translation>
    </message>
    <message>
        <source>Thumb View</source>
        <translation>Vue en miniatures</translation>
    </message>
    <message>
        <source>Color Scheme - Blue</source>
        <translation>Jeu de couleurs – Bleu</translation>
    </message>
    <message>
        <source>Color Scheme - Silver</source>
        <translation>Jeu de couleurs – Argent</translation>
    </message>
    <message>
        <source>Color Scheme - Black</source>
        <translation>Jeu de couleurs – Noir</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>&amp;Convert Now!</source>
        <translation>&amp;Convertir maintenant&#xa0;!</translation>
    </message>
    <message>
        <source>Website...</source>
        <translation>Site web...</translation>
    </message>
    <message>
        <source>Online...</source>
        <translation>En ligne...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
</context>
<context>
    <name>TColorSwatch</name>
    <message>
        <source>Blue Color Scheme</source>
        <translation>Jeu de couleurs bleu</translation>
    </message>
    <message>
        <source>Silver Color Scheme</source>
        <translation>Jeu de couleurs argent</translation>
    </message>
    <message>
        <source>Black Color Scheme</source>
        <translation>Jeu de couleurs noir</translation>
    </message>
</context>
<context>
    <name>TGeneralPage</name>
    <message>
        <source>General Settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>General settings for PDF</source>
        <translation>Paramètres généraux du PDF</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Build to Single PDF file</source>
        <translation>Créer un seul fichier PDF</translation>
    </message>
    <message>
        <source>Build to individual PDF files</source>
        <translation>Créer des fichiers PDF séparés</translation>
    </message>
    <message>
        <source>Output path:</source>
        <translation>Chemin de sortie&#xa0;:</translation>
    </message>
    <message>
        <source>Overwrite existing file without confirmation</source>
        <translation>Écraser sans confirmation</translation>
    </message>
    <message>
        <source>Use default filename and save to default folder</source>
        <translation>Nom et dossier par défaut</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Demander confirmation</translation>
    </message>
    <message>
        <source>When filename exist:</source>
        <translation>Si le fichier existe&#xa0;:</translation>
    </message>
    <message>
        <source>Open the directory when conversion completes</source>
        <translation>Ouvrir le dossier à la fin de la conversion</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Add Information to the Document</source>
        <translation>Ajouter des informations au document</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titre&#xa0;:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Sujet&#xa0;:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Auteur&#xa0;:</translation>
    </message>
    <message>
        <source>Keywords:</source>
        <translation>Mots-clés&#xa0;:</translation>
    </message>
    <message>
        <source>PDF/A-2b (for archiving)</source>
        <translation>PDF/A-2b (pour l&apos;archivage)</translation>
    </message>
    <message>
        <source>Writes PDF/A-2b: every font embedded, an sRGB colour profile and metadata for long-term archiving. It cannot be password protected.</source>
        <translation>Écrit du PDF/A-2b&#xa0;: toutes les polices incorporées, un profil de couleur sRGB et des métadonnées pour l&apos;archivage à long terme. Le document ne peut pas être protégé par mot de passe.</translation>
    </message>
</context>
<context>
    <name>TImageAdder</name>
    <message>
        <source>; skipped</source>
        <translation>; ignoré</translation>
    </message>
</context>
<context>
    <name>TImagesPage</name>
    <message>
        <source>Add Images</source>
        <translation>Ajouter des images</translation>
    </message>
    <message>
        <source>Add images to convert</source>
        <translation>Ajouter les images à convertir</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Ajouter...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>MoveUp</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>MoveDown</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>List view</source>
        <translation>Vue en liste</translation>
    </message>
    <message>
        <source>Thumb view</source>
        <translation>Vue en miniatures</translation>
    </message>
</context>
<context>
    <name>TLayoutPage</name>
    <message>
        <source>Layout Settings</source>
        <translation>Paramètres de mise en page</translation>
    </message>
    <message>
        <source>Layout settings for PDF</source>
        <translation>Paramètres de mise en page du PDF</translation>
    </message>
    <message>
        <source>Page Region</source>
        <translation>Zone de la page</translation>
    </message>
    <message>
        <source>Row Count</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Column Count</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Image Border</source>
        <translation>Bordure des images</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Around Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Image Argument</source>
        <translation>Options des images</translation>
    </message>
    <message>
        <source>Auto Fit</source>
        <translation>Ajustement automatique</translation>
    </message>
    <message>
        <source>Split Multi Frame Image</source>
        <translation>Séparer les trames</translation>
    </message>
    <message>
        <source>Keep full resolution</source>
        <translation>Pleine résolution</translation>
    </message>
    <message>
        <source>The images keep their own pixels, placed as large as without it; JPEG files go into the PDF unchanged</source>
        <translation>Les images gardent leurs propres pixels et sont placées aussi grandes que sans cette option ; les fichiers JPEG entrent tels quels dans le PDF</translation>
    </message>
    <message>
        <source>Image Output</source>
        <translation>Sortie des images</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>Sets the resolution of the Page page, the JPEG quality and full resolution at once</source>
        <translation>Règle en une fois la résolution des paramètres de page, la qualité JPEG et la pleine résolution</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Auto: 100 with Auto Fit, 90 with a scale</source>
        <translation>Auto&#xa0;: 100 avec l&apos;ajustement automatique, 90 avec une échelle</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Qualité JPEG</translation>
    </message>
    <message>
        <source>From the pixel sizes of the listed images; photographs assumed</source>
        <translation>D&apos;après la taille en pixels des images de la liste ; photographies supposées</translation>
    </message>
    <message>
        <source>Estimated size: no images listed</source>
        <translation>Taille estimée&#xa0;: aucune image dans la liste</translation>
    </message>
    <message>
        <source>Estimated size: about %1</source>
        <translation>Taille estimée&#xa0;: environ %1</translation>
    </message>
    <message>
        <source> (%1 of %2 images)</source>
        <translation> (%1 images sur %2)</translation>
    </message>
</context>
<context>
    <name>TLayoutPreview</name>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
</context>
<context>
    <name>TMainWindow</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Convert Now!</source>
        <translation>Convertir maintenant&#xa0;!</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>Remove Selected Images</source>
        <translation>Retirer les images sélectionnées</translation>
    </message>
    <message>
        <source>Clear Images</source>
        <translation>Vider la liste des images</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Affic&amp;hage</translation>
    </message>
    <message>
        <source>&amp;Build</source>
        <translation>&amp;Générer</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Logiciels</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; already exists. Do you want to overwrite this file?</source>
        <translation>Le fichier « %1 » existe déjà. Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>the file holds no profile</source>
        <translation>le fichier ne contient aucun profil</translation>
    </message>
    <message>
        <source>Open Profile</source>
        <translation>Ouvrir un profil</translation>
    </message>
    <message>
        <source>Cannot open the profile &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;ouvrir le profil « %1 »&#xa0;: %2</translation>
    </message>
    <message>
        <source>New Profile</source>
        <translation>Nouveau profil</translation>
    </message>
    <message>
        <source>Cannot write the profile &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;écrire le profil « %1 »&#xa0;: %2</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <source>Cannot save the profile &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;enregistrer le profil « %1 »&#xa0;: %2</translation>
    </message>
    <message>
        <source>File is saved successfully!</source>
        <translation>Le fichier a été enregistré.</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... et %1 de plus</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>Ajouter des images</translation>
    </message>
    <message>
        <source>These files were not added:
%1</source>
        <translation>Ces fichiers n&apos;ont pas été ajoutés&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Cannot use the %1; pages are written without it.</source>
        <translation>Inutilisable&#xa0;: %1. Les pages sont écrites sans image de filigrane.</translation>
    </message>
    <message>
        <source>The conversion failed.
%1</source>
        <translation>La conversion a échoué.
%1</translation>
    </message>
    <message>
        <source>These images could not be read and were left out:</source>
        <translation>Ces images n&apos;ont pas pu être lues et ont été omises&#xa0;:</translation>
    </message>
    <message>
        <source>Conversion failed</source>
        <translation>Échec de la conversion</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <source>%1 is written.</source>
        <translation>%1 a été écrit.</translation>
    </message>
    <message numerus="yes">
        <source>%n PDF files are written.</source>
        <translation>
            <numerusform>%n fichier PDF a été écrit.</numerusform>
            <numerusform>%n fichiers PDF ont été écrits.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TMarginsBox</name>
    <message>
        <source>Margins</source>
        <translation>Marges</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Haut&#xa0;:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Droite&#xa0;:</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>Bas&#xa0;:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Gauche&#xa0;:</translation>
    </message>
    <message>
        <source>Space left free on each side of the page, in the page unit; the images are laid out inside it</source>
        <translation>Espace laissé libre de chaque côté de la page, dans l&apos;unité de la page ; les images sont disposées à l&apos;intérieur</translation>
    </message>
</context>
<context>
    <name>TNavigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigateur</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Page Settings</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Layout Settings</source>
        <translation>Mise en page</translation>
    </message>
    <message>
        <source>Watermark Settings</source>
        <translation>Filigrane</translation>
    </message>
    <message>
        <source>Security Settings</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>Text Recognition</source>
        <translation>Reconnaissance de texte</translation>
    </message>
</context>
<context>
    <name>TPageLookBox</name>
    <message>
        <source>Placement and Labels</source>
        <translation>Placement et étiquettes</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>En haut à gauche</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>En haut</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>En haut à droite</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>À gauche</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Au centre</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>À droite</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>En bas à gauche</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>En bas</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>En bas à droite</translation>
    </message>
    <message>
        <source>Where each image sits in its cell</source>
        <translation>Où chaque image se place dans sa cellule</translation>
    </message>
    <message>
        <source>Image position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Name without extension</source>
        <translation>Nom sans extension</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Captions and page numbers are written in the watermark&apos;s font at this size</source>
        <translation>Les légendes et les numéros de page sont écrits dans la police du filigrane, à cette taille</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Légende</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Taille du texte</translation>
    </message>
    <message>
        <source>Page {n} of {N}</source>
        <translation>Page {n} sur {N}</translation>
    </message>
    <message>
        <source>{n} is the page&apos;s number, {N} the number of pages</source>
        <translation>{n} est le numéro de la page, {N} le nombre de pages</translation>
    </message>
    <message>
        <source>Bottom centre</source>
        <translation>En bas au centre</translation>
    </message>
    <message>
        <source>Page numbers</source>
        <translation>Numéros de page</translation>
    </message>
    <message>
        <source>Numbers at</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>A bookmark for each file</source>
        <translation>Un signet par fichier</translation>
    </message>
    <message>
        <source>The PDF opens with a list of the files, each leading to its first page</source>
        <translation>Le PDF s&apos;ouvre avec la liste des fichiers, chacun menant à sa première page</translation>
    </message>
</context>
<context>
    <name>TPageSettingsPage</name>
    <message>
        <source>Page Settings</source>
        <translation>Paramètres de page</translation>
    </message>
    <message>
        <source>Page settings for PDF</source>
        <translation>Paramètres de page du PDF</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Predefined</source>
        <translation>Prédéfinie</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Largeur&#xa0;:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Hauteur&#xa0;:</translation>
    </message>
    <message>
        <source>Same as image</source>
        <translation>Comme l&apos;image</translation>
    </message>
    <message>
        <source>Each page as large as its image at the image&apos;s own resolution; only with one image per page</source>
        <translation>Chaque page aussi grande que son image, à la résolution propre de l&apos;image ; seulement avec une image par page</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Unités</translation>
    </message>
    <message>
        <source>Page unit:</source>
        <translation>Unité&#xa0;:</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Portait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Paysage</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Each page turned to suit its first image</source>
        <translation>Chaque page tournée selon sa première image</translation>
    </message>
    <message>
        <source>Graphic</source>
        <translation>Graphisme</translation>
    </message>
    <message>
        <source>Apply to images</source>
        <translation>Aux images</translation>
    </message>
    <message>
        <source>Images are resampled to this many pixels per inch of their printed size, never above their own pixels; when not ticked they get 96</source>
        <translation>Les images sont rééchantillonnées à ce nombre de pixels par pouce de leur taille imprimée, jamais au-delà de leurs propres pixels ; case décochée, elles en reçoivent 96</translation>
    </message>
    <message>
        <source>Scale (%):</source>
        <translation>Échelle (%)&#xa0;:</translation>
    </message>
    <message>
        <source>Resolution (%1~%2 %3):</source>
        <translation>Résolution (%1~%2 %3)&#xa0;:</translation>
    </message>
</context>
<context>
    <name>TRecognitionPage</name>
    <message>
        <source>Text Recognition</source>
        <translation>Reconnaissance de texte</translation>
    </message>
    <message>
        <source>Searchable text recognised in every image</source>
        <translation>Texte recherchable reconnu dans chaque image</translation>
    </message>
    <message>
        <source>Make the text searchable</source>
        <translation>Rendre le texte recherchable</translation>
    </message>
    <message>
        <source>Languages of the text:</source>
        <translation>Langues du texte&#xa0;:</translation>
    </message>
    <message>
        <source>Turn pages upright</source>
        <translation>Remettre les pages à l&apos;endroit</translation>
    </message>
    <message>
        <source>Straighten pages</source>
        <translation>Redresser les pages</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Text recognition is not available: Tesseract or its language data is not installed (Debian: tesseract-ocr-eng and the other tesseract-ocr-LANG packages).</source>
        <translation>La reconnaissance de texte n&apos;est pas disponible&#xa0;: Tesseract ou ses données de langue ne sont pas installés (Debian&#xa0;: tesseract-ocr-eng et les autres paquets tesseract-ocr-LANG).</translation>
    </message>
    <message numerus="yes">
        <source>%n language(s) installed. Others come with the Debian packages tesseract-ocr-LANG.</source>
        <translation>
            <numerusform>%n langue installée. Les autres viennent avec les paquets Debian tesseract-ocr-LANG.</numerusform>
            <numerusform>%n langues installées. Les autres viennent avec les paquets Debian tesseract-ocr-LANG.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSecurityPage</name>
    <message>
        <source>Security Settings</source>
        <translation>Paramètres de sécurité</translation>
    </message>
    <message>
        <source>Security settings for PDF</source>
        <translation>Paramètres de sécurité du PDF</translation>
    </message>
    <message>
        <source>Enabled Password Encryption</source>
        <translation>Activer le chiffrement par mot de passe</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Need password to open document</source>
        <translation>Mot de passe pour ouvrir le document</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>Mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Repeat password:</source>
        <translation>Confirmation&#xa0;:</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Autorisations</translation>
    </message>
    <message>
        <source>Need password to edit document</source>
        <translation>Mot de passe pour modifier le document</translation>
    </message>
    <message>
        <source>Enable copying of text, image and other context</source>
        <translation>Autoriser la copie du texte, des images et du reste du contenu</translation>
    </message>
    <message>
        <source>Enable printing the document</source>
        <translation>Autoriser l&apos;impression du document</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algorithme</translation>
    </message>
    <message>
        <source>Encryption Algorithm</source>
        <translation>Algorithme de chiffrement</translation>
    </message>
    <message>
        <source>40-bit </source>
        <translation>40 bits </translation>
    </message>
    <message>
        <source>128-bit AES</source>
        <translation>AES 128 bits</translation>
    </message>
    <message>
        <source>128-bit ARC-FOUR</source>
        <translation>ARC-FOUR 128 bits</translation>
    </message>
    <message>
        <source>256-bit AES</source>
        <translation>AES 256 bits</translation>
    </message>
    <message>
        <source>The RC4 choices (40-bit and ARC-FOUR) are weak; use them only for old readers.</source>
        <translation>RC4 (40 bits et ARC-FOUR) est faible&#xa0;: seulement pour d&apos;anciens lecteurs PDF.</translation>
    </message>
</context>
<context>
    <name>TUserDialogs</name>
    <message>
        <source>Save file</source>
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot; cannot be read:
%2

Skip it and convert the other images?</source>
        <translation>L&apos;image « %1 » ne peut pas être lue&#xa0;:
%2

L&apos;ignorer et convertir les autres images&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Ignorer</translation>
    </message>
    <message>
        <source>Skip &amp;All</source>
        <translation>Ignorer &amp;tout</translation>
    </message>
</context>
<context>
    <name>TWaitDialog</name>
    <message>
        <source>Please wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Préparation...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cancelling after the current image...</source>
        <translation>Annulation après l&apos;image en cours...</translation>
    </message>
    <message>
        <source>Image %1 of %2</source>
        <translation>Image %1 sur %2</translation>
    </message>
    <message>
        <source>, document %1, page %2</source>
        <translation>, document %1, page %2</translation>
    </message>
    <message>
        <source>Recognising text in image %1 of %2</source>
        <translation>Reconnaissance du texte de l&apos;image %1 sur %2</translation>
    </message>
</context>
<context>
    <name>TWatermarkFontDialog</name>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>Couleur...</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Couleur&#xa0;:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>TWatermarkPage</name>
    <message>
        <source>Watermark Settings</source>
        <translation>Paramètres du filigrane</translation>
    </message>
    <message>
        <source>Watermark settings for PDF</source>
        <translation>Paramètres du filigrane du PDF</translation>
    </message>
    <message>
        <source>Add watermarks to the document</source>
        <translation>Ajouter des filigranes au document</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Text Watermarks</source>
        <translation>Filigrane texte</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Police...</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Essai</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Contenu&#xa0;:</translation>
    </message>
    <message>
        <source>Image Watermarks</source>
        <translation>Filigrane image</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Chemin&#xa0;:</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Opacité&#xa0;:</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>Rotation&#xa0;:</translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation>Décalages</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Unité&#xa0;:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Gauche&#xa0;:</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Haut&#xa0;:</translation>
    </message>
    <message>
        <source>Watermark picture</source>
        <translation>Image de filigrane</translation>
    </message>
    <message>
        <source>Cannot use the %1</source>
        <translation>Inutilisable&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>TWelcomePage</name>
    <message>
        <source>Welcome</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>New Profile...</source>
        <translation>Nouveau profil...</translation>
    </message>
    <message>
        <source>Open Profile...</source>
        <translation>Ouvrir un profil...</translation>
    </message>
</context>
<context>
    <name>Units</name>
    <message>
        <source>Centimeters</source>
        <translation>Centimètres</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimètres</translation>
    </message>
    <message>
        <source>Inchs</source>
        <translation>Pouces</translation>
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
        <translation>pouces</translation>
    </message>
</context>
</TS>
