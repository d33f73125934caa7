<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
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
        <translation> bytes</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>Common Graphic Files</source>
        <translation>Archivos gráficos comunes</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Todos los archivos</translation>
    </message>
    <message>
        <source>TIFF Bitmap</source>
        <translation>Mapa de bits TIFF</translation>
    </message>
    <message>
        <source>CompuServe Bitmap</source>
        <translation>Mapa de bits CompuServe</translation>
    </message>
    <message>
        <source>JPEG Bitmap</source>
        <translation>Mapa de bits JPEG</translation>
    </message>
    <message>
        <source>PaintBrush</source>
        <translation>PaintBrush</translation>
    </message>
    <message>
        <source>Windows Bitmap</source>
        <translation>Mapa de bits de Windows</translation>
    </message>
    <message>
        <source>Raw Bitmap</source>
        <translation>Mapa de bits sin formato</translation>
    </message>
    <message>
        <source>Windows Icon</source>
        <translation>Icono de Windows</translation>
    </message>
    <message>
        <source>Windows Cursor</source>
        <translation>Cursor de Windows</translation>
    </message>
    <message>
        <source>Portable Network Graphics</source>
        <translation>Portable Network Graphics</translation>
    </message>
    <message>
        <source>DICOM Bitmap</source>
        <translation>Mapa de bits DICOM</translation>
    </message>
    <message>
        <source>Windows Metafile</source>
        <translation>Metarchivo de Windows</translation>
    </message>
    <message>
        <source>Enhanced Windows Metafile</source>
        <translation>Metarchivo mejorado de Windows</translation>
    </message>
    <message>
        <source>Targa Bitmap</source>
        <translation>Mapa de bits Targa</translation>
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
        <translation>Flujo de código JPEG 2000</translation>
    </message>
    <message>
        <source>PostScript Level 2</source>
        <translation>PostScript nivel 2</translation>
    </message>
    <message>
        <source>Adobe PDF</source>
        <translation>Adobe PDF</translation>
    </message>
    <message>
        <source>Multipage PCX</source>
        <translation>PCX multipágina</translation>
    </message>
    <message>
        <source>Camera RAW</source>
        <translation>RAW de cámara</translation>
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
        <translation>Imagen WebP</translation>
    </message>
    <message>
        <source>HEIF Image</source>
        <translation>Imagen HEIF</translation>
    </message>
    <message>
        <source>AVIF Image</source>
        <translation>Imagen AVIF</translation>
    </message>
    <message>
        <source>JPEG XL Image</source>
        <translation>Imagen JPEG XL</translation>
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
        <translation>Perfil del conversor</translation>
    </message>
    <message>
        <source>PDF Document</source>
        <translation>Documento PDF</translation>
    </message>
</context>
<context>
    <name>ImageListModel</name>
    <message>
        <source> Path</source>
        <translation> Ruta</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
</context>
<context>
    <name>ImagePresets</name>
    <message>
        <source>Screen (96 ppi)</source>
        <translation>Pantalla (96 ppp)</translation>
    </message>
    <message>
        <source>Print (300 ppi, quality 90)</source>
        <translation>Impresión (300 ppp, calidad 90)</translation>
    </message>
    <message>
        <source>Archive (full resolution)</source>
        <translation>Archivo (resolución completa)</translation>
    </message>
    <message>
        <source>Small (150 ppi, quality 75)</source>
        <translation>Pequeño (150 ppp, calidad 75)</translation>
    </message>
</context>
<context>
    <name>Languages</name>
    <message>
        <source>Arabic</source>
        <translation>Árabe</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Checo</translation>
    </message>
    <message>
        <source>Chinese (simplified)</source>
        <translation>Chino (simplificado)</translation>
    </message>
    <message>
        <source>Chinese (traditional)</source>
        <translation>Chino (tradicional)</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>Danés</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Alemán</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griego</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>Estonio</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Finés</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Francés</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebreo</translation>
    </message>
    <message>
        <source>Hindi</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>Croatian</source>
        <translation>Croata</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>Húngaro</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonés</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Coreano</translation>
    </message>
    <message>
        <source>Latvian</source>
        <translation>Letón</translation>
    </message>
    <message>
        <source>Lithuanian</source>
        <translation>Lituano</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Neerlandés</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>Noruego</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polaco</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugués</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>Rumano</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Ruso</translation>
    </message>
    <message>
        <source>Slovak</source>
        <translation>Eslovaco</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Sueco</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turco</translation>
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
        <translation>Hoja C</translation>
    </message>
    <message>
        <source>D size sheet</source>
        <translation>Hoja D</translation>
    </message>
    <message>
        <source>E size sheet</source>
        <translation>Hoja E</translation>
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
        <translation>Cuarto</translation>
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
        <translation>Tabloide</translation>
    </message>
    <message>
        <source>Notepaper</source>
        <translation>Papel de notas</translation>
    </message>
    <message>
        <source>Envelope</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Envelope #10</source>
        <translation>Sobre n.º 10</translation>
    </message>
    <message>
        <source>Envelope #11</source>
        <translation>Sobre n.º 11</translation>
    </message>
    <message>
        <source>Envelope #12</source>
        <translation>Sobre n.º 12</translation>
    </message>
    <message>
        <source>Envelope #14</source>
        <translation>Sobre n.º 14</translation>
    </message>
    <message>
        <source>Envelope #9</source>
        <translation>Sobre n.º 9</translation>
    </message>
    <message>
        <source>Letter paper</source>
        <translation>Papel Carta</translation>
    </message>
    <message>
        <source>Legal paper</source>
        <translation>Papel Legal</translation>
    </message>
</context>
<context>
    <name>SettingsProblem</name>
    <message>
        <source>Password encryption: &quot;%1&quot; is ticked, but only one of the password and its repeat is filled in.</source>
        <translation>Cifrado con contraseña: «%1» está marcado, pero solo uno de los dos campos de la contraseña está rellenado.</translation>
    </message>
    <message>
        <source>Password encryption: &quot;%1&quot; is ticked, but the password and its repeat do not match.</source>
        <translation>Cifrado con contraseña: «%1» está marcado, pero la contraseña y su repetición no coinciden.</translation>
    </message>
    <message>
        <source>Password encryption: the password of &quot;%1&quot; has characters that %2 cannot keep (it takes Western European letters only); 256-bit AES takes any Unicode password.</source>
        <translation>Cifrado con contraseña: la contraseña de «%1» tiene caracteres que %2 no puede guardar (solo admite letras de Europa occidental); AES de 256 bits admite cualquier contraseña Unicode.</translation>
    </message>
    <message>
        <source>PDF/A-2b cannot be password protected: turn off either &quot;PDF/A-2b (for archiving)&quot; or the password encryption.</source>
        <translation>Un PDF/A-2b no se puede proteger con contraseña: desactive «PDF/A-2b (para archivar)» o el cifrado con contraseña.</translation>
    </message>
</context>
<context>
    <name>TAboutDialog</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>WebSite:</source>
        <translation>Sitio web:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>Correo:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TActions</name>
    <message>
        <source>New Profile...</source>
        <translation>Nuevo perfil...</translation>
    </message>
    <message>
        <source>Open Profile...</source>
        <translation>Abrir perfil...</translation>
    </message>
    <message>
        <source>Save Profile</source>
        <translation>Guardar perfil</translation>
    </message>
    <message>
        <source>Save Profile as...</source>
        <translation>Guardar perfil como...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>Añadir imágenes</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Vista de lista</translation>
    </message>
    <message>
        <source>Thumb View</source>
        <translation>Vista de miniaturas</translation>
    </message>
    <message>
        <source>Color Scheme - Blue</source>
        <translation>Esquema de colores: azul</translation>
    </message>
    <message>
        <source>Color Scheme - Silver</source>
        <translation>Esquema de colores: plata</translation>
    </message>
    <message>
        <source>Color Scheme - Black</source>
        <translation>Esquema de colores: negro</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>&amp;Convert Now!</source>
        <translation>¡&amp;Convertir ahora!</translation>
    </message>
    <message>
        <source>Website...</source>
        <translation>Sitio web...</translation>
    </message>
    <message>
        <source>Online...</source>
        <translation>En línea...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Acerca de...</translation>
    </message>
</context>
<context>
    <name>TColorSwatch</name>
    <message>
        <source>Blue Color Scheme</source>
        <translation>Esquema de colores azul</translation>
    </message>
    <message>
        <source>Silver Color Scheme</source>
        <translation>Esquema de colores plata</translation>
    </message>
    <message>
        <source>Black Color Scheme</source>
        <translation>Esquema de colores negro</translation>
    </message>
</context>
<context>
    <name>TGeneralPage</name>
    <message>
        <source>General Settings</source>
        <translation>Configuración general</translation>
    </message>
    <message>
        <source>General settings for PDF</source>
        <translation>Configuración general del PDF</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Build to Single PDF file</source>
        <translation>Crear un único archivo PDF</translation>
    </message>
    <message>
        <source>Build to individual PDF files</source>
        <translation>Crear archivos PDF individuales</translation>
    </message>
    <message>
        <source>Output path:</source>
        <translation>Ruta de salida:</translation>
    </message>
    <message>
        <source>Overwrite existing file without confirmation</source>
        <translation>Sobrescribir sin confirmación</translation>
    </message>
    <message>
        <source>Use default filename and save to default folder</source>
        <translation>Nombre y carpeta predeterminados</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Preguntar</translation>
    </message>
    <message>
        <source>When filename exist:</source>
        <translation>Si el archivo existe:</translation>
    </message>
    <message>
        <source>Open the directory when conversion completes</source>
        <translation>Abrir la carpeta al terminar la conversión</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Add Information to the Document</source>
        <translation>Añadir información al documento</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Título:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Asunto:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Keywords:</source>
        <translation>Palabras clave:</translation>
    </message>
    <message>
        <source>PDF/A-2b (for archiving)</source>
        <translation>PDF/A-2b (para archivar)</translation>
    </message>
    <message>
        <source>Writes PDF/A-2b: every font embedded, an sRGB colour profile and metadata for long-term archiving. It cannot be password protected.</source>
        <translation>Escribe PDF/A-2b: todas las fuentes incrustadas, un perfil de color sRGB y metadatos para el archivado a largo plazo. No se puede proteger con contraseña.</translation>
    </message>
</context>
<context>
    <name>TImageAdder</name>
    <message>
        <source>; skipped</source>
        <translation>; omitido</translation>
    </message>
</context>
<context>
    <name>TImagesPage</name>
    <message>
        <source>Add Images</source>
        <translation>Añadir imágenes</translation>
    </message>
    <message>
        <source>Add images to convert</source>
        <translation>Añadir imágenes para convertir</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Añadir...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>MoveUp</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>MoveDown</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>List view</source>
        <translation>Vista de lista</translation>
    </message>
    <message>
        <source>Thumb view</source>
        <translation>Vista de miniaturas</translation>
    </message>
</context>
<context>
    <name>TLayoutPage</name>
    <message>
        <source>Layout Settings</source>
        <translation>Configuración de diseño</translation>
    </message>
    <message>
        <source>Layout settings for PDF</source>
        <translation>Configuración de diseño del PDF</translation>
    </message>
    <message>
        <source>Page Region</source>
        <translation>Región de la página</translation>
    </message>
    <message>
        <source>Row Count</source>
        <translation>Filas</translation>
    </message>
    <message>
        <source>Column Count</source>
        <translation>Columnas</translation>
    </message>
    <message>
        <source>Image Border</source>
        <translation>Borde de imagen</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Around Space</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Image Argument</source>
        <translation>Opciones de imagen</translation>
    </message>
    <message>
        <source>Auto Fit</source>
        <translation>Ajuste automático</translation>
    </message>
    <message>
        <source>Split Multi Frame Image</source>
        <translation>Dividir fotogramas</translation>
    </message>
    <message>
        <source>Keep full resolution</source>
        <translation>Resolución completa</translation>
    </message>
    <message>
        <source>The images keep their own pixels, placed as large as without it; JPEG files go into the PDF unchanged</source>
        <translation>Las imágenes conservan sus propios píxeles y se colocan tan grandes como sin esta opción; los archivos JPEG entran sin cambios en el PDF</translation>
    </message>
    <message>
        <source>Image Output</source>
        <translation>Salida de imagen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Sets the resolution of the Page page, the JPEG quality and full resolution at once</source>
        <translation>Establece a la vez la resolución de la configuración de página, la calidad JPEG y la resolución completa</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Auto: 100 with Auto Fit, 90 with a scale</source>
        <translation>Auto: 100 con ajuste automático, 90 con una escala</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Calidad JPEG</translation>
    </message>
    <message>
        <source>From the pixel sizes of the listed images; photographs assumed</source>
        <translation>A partir de los tamaños en píxeles de las imágenes de la lista; se suponen fotografías</translation>
    </message>
    <message>
        <source>Estimated size: no images listed</source>
        <translation>Tamaño estimado: no hay imágenes en la lista</translation>
    </message>
    <message>
        <source>Estimated size: about %1</source>
        <translation>Tamaño estimado: unos %1</translation>
    </message>
    <message>
        <source> (%1 of %2 images)</source>
        <translation> (%1 de %2 imágenes)</translation>
    </message>
</context>
<context>
    <name>TLayoutPreview</name>
    <message>
        <source>Image</source>
        <translation>Imagen</translation>
    </message>
</context>
<context>
    <name>TMainWindow</name>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Convert Now!</source>
        <translation>¡Convertir ahora!</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Sitio web</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>Remove Selected Images</source>
        <translation>Quitar las imágenes seleccionadas</translation>
    </message>
    <message>
        <source>Clear Images</source>
        <translation>Vaciar la lista de imágenes</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Build</source>
        <translation>&amp;Generar</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; already exists. Do you want to overwrite this file?</source>
        <translation>El archivo «%1» ya existe. ¿Desea sobrescribirlo?</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>the file holds no profile</source>
        <translation>el archivo no contiene ningún perfil</translation>
    </message>
    <message>
        <source>Open Profile</source>
        <translation>Abrir perfil</translation>
    </message>
    <message>
        <source>Cannot open the profile &quot;%1&quot;: %2</source>
        <translation>No se puede abrir el perfil «%1»: %2</translation>
    </message>
    <message>
        <source>New Profile</source>
        <translation>Nuevo perfil</translation>
    </message>
    <message>
        <source>Cannot write the profile &quot;%1&quot;: %2</source>
        <translation>No se puede escribir el perfil «%1»: %2</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Guardar archivo</translation>
    </message>
    <message>
        <source>Cannot save the profile &quot;%1&quot;: %2</source>
        <translation>No se puede guardar el perfil «%1»: %2</translation>
    </message>
    <message>
        <source>File is saved successfully!</source>
        <translation>El archivo se ha guardado correctamente.</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... y %1 más</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>Añadir imágenes</translation>
    </message>
    <message>
        <source>These files were not added:
%1</source>
        <translation>Estos archivos no se añadieron:
%1</translation>
    </message>
    <message>
        <source>Cannot use the %1; pages are written without it.</source>
        <translation>No se puede usar: %1. Las páginas se escriben sin imagen de marca de agua.</translation>
    </message>
    <message>
        <source>The conversion failed.
%1</source>
        <translation>La conversión ha fallado.
%1</translation>
    </message>
    <message>
        <source>These images could not be read and were left out:</source>
        <translation>Estas imágenes no se pudieron leer y se omitieron:</translation>
    </message>
    <message>
        <source>Conversion failed</source>
        <translation>La conversión ha fallado</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversión terminada</translation>
    </message>
    <message>
        <source>%1 is written.</source>
        <translation>Se ha escrito %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n PDF files are written.</source>
        <translation>
            <numerusform>Se ha escrito %n archivo PDF.</numerusform>
            <numerusform>Se han escrito %n archivos PDF.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TMarginsBox</name>
    <message>
        <source>Margins</source>
        <translation>Márgenes</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Superior:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Derecho:</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>Inferior:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Izquierdo:</translation>
    </message>
    <message>
        <source>Space left free on each side of the page, in the page unit; the images are laid out inside it</source>
        <translation>Espacio libre a cada lado de la página, en la unidad de la página; las imágenes se disponen dentro</translation>
    </message>
</context>
<context>
    <name>TNavigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Page Settings</source>
        <translation>Página</translation>
    </message>
    <message>
        <source>Layout Settings</source>
        <translation>Diseño</translation>
    </message>
    <message>
        <source>Watermark Settings</source>
        <translation>Marca de agua</translation>
    </message>
    <message>
        <source>Security Settings</source>
        <translation>Seguridad</translation>
    </message>
    <message>
        <source>Text Recognition</source>
        <translation>Reconocimiento de texto</translation>
    </message>
</context>
<context>
    <name>TPageLookBox</name>
    <message>
        <source>Placement and Labels</source>
        <translation>Colocación y etiquetas</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Arriba a la izquierda</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Arriba a la derecha</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Abajo a la izquierda</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Abajo a la derecha</translation>
    </message>
    <message>
        <source>Where each image sits in its cell</source>
        <translation>Dónde se sitúa cada imagen en su celda</translation>
    </message>
    <message>
        <source>Image position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>Name without extension</source>
        <translation>Nombre sin extensión</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Captions and page numbers are written in the watermark&apos;s font at this size</source>
        <translation>Los pies de imagen y los números de página se escriben con la fuente de la marca de agua en este tamaño</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Leyenda</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Page {n} of {N}</source>
        <translation>Página {n} de {N}</translation>
    </message>
    <message>
        <source>{n} is the page&apos;s number, {N} the number of pages</source>
        <translation>{n} es el número de la página, {N} el número de páginas</translation>
    </message>
    <message>
        <source>Bottom centre</source>
        <translation>Abajo en el centro</translation>
    </message>
    <message>
        <source>Page numbers</source>
        <translation>Números de página</translation>
    </message>
    <message>
        <source>Numbers at</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>A bookmark for each file</source>
        <translation>Un marcador por archivo</translation>
    </message>
    <message>
        <source>The PDF opens with a list of the files, each leading to its first page</source>
        <translation>El PDF se abre con una lista de los archivos, cada uno lleva a su primera página</translation>
    </message>
</context>
<context>
    <name>TPageSettingsPage</name>
    <message>
        <source>Page Settings</source>
        <translation>Configuración de página</translation>
    </message>
    <message>
        <source>Page settings for PDF</source>
        <translation>Configuración de página del PDF</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Predefined</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Ancho:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Alto:</translation>
    </message>
    <message>
        <source>Same as image</source>
        <translation>Igual que la imagen</translation>
    </message>
    <message>
        <source>Each page as large as its image at the image&apos;s own resolution; only with one image per page</source>
        <translation>Cada página tan grande como su imagen a la resolución propia de la imagen; solo con una imagen por página</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Unidades</translation>
    </message>
    <message>
        <source>Page unit:</source>
        <translation>Unidad:</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientación</translation>
    </message>
    <message>
        <source>Portait</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automática</translation>
    </message>
    <message>
        <source>Each page turned to suit its first image</source>
        <translation>Cada página girada según su primera imagen</translation>
    </message>
    <message>
        <source>Graphic</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Apply to images</source>
        <translation>A imágenes</translation>
    </message>
    <message>
        <source>Images are resampled to this many pixels per inch of their printed size, never above their own pixels; when not ticked they get 96</source>
        <translation>Las imágenes se remuestrean a estos píxeles por pulgada de su tamaño impreso, nunca por encima de sus propios píxeles; sin marcar reciben 96</translation>
    </message>
    <message>
        <source>Scale (%):</source>
        <translation>Escala (%):</translation>
    </message>
    <message>
        <source>Resolution (%1~%2 %3):</source>
        <translation>Resolución (%1~%2 %3):</translation>
    </message>
</context>
<context>
    <name>TRecognitionPage</name>
    <message>
        <source>Text Recognition</source>
        <translation>Reconocimiento de texto</translation>
    </message>
    <message>
        <source>Searchable text recognised in every image</source>
        <translation>Texto con búsqueda reconocido en cada imagen</translation>
    </message>
    <message>
        <source>Make the text searchable</source>
        <translation>Permitir buscar en el texto</translation>
    </message>
    <message>
        <source>Languages of the text:</source>
        <translation>Idiomas del texto:</translation>
    </message>
    <message>
        <source>Turn pages upright</source>
        <translation>Poner las páginas al derecho</translation>
    </message>
    <message>
        <source>Straighten pages</source>
        <translation>Enderezar las páginas</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Text recognition is not available: Tesseract or its language data is not installed (Debian: tesseract-ocr-eng and the other tesseract-ocr-LANG packages).</source>
        <translation>El reconocimiento de texto no está disponible: Tesseract o sus datos de idioma no están instalados (Debian: tesseract-ocr-eng y los demás paquetes tesseract-ocr-LANG).</translation>
    </message>
    <message numerus="yes">
        <source>%n language(s) installed. Others come with the Debian packages tesseract-ocr-LANG.</source>
        <translation>
            <numerusform>%n idioma instalado. Otros vienen con los paquetes de Debian tesseract-ocr-LANG.</numerusform>
            <numerusform>%n idiomas instalados. Otros vienen con los paquetes de Debian tesseract-ocr-LANG.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSecurityPage</name>
    <message>
        <source>Security Settings</source>
        <translation>Configuración de seguridad</translation>
    </message>
    <message>
        <source>Security settings for PDF</source>
        <translation>Configuración de seguridad del PDF</translation>
    </message>
    <message>
        <source>Enabled Password Encryption</source>
        <translation>Activar el cifrado con contraseña</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Need password to open document</source>
        <translation>Pedir contraseña para abrir el documento</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <source>Repeat password:</source>
        <translation>Repetir contraseña:</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Permisos</translation>
    </message>
    <message>
        <source>Need password to edit document</source>
        <translation>Pedir contraseña para editar el documento</translation>
    </message>
    <message>
        <source>Enable copying of text, image and other context</source>
        <translation>Permitir copiar texto, imágenes y otro contenido</translation>
    </message>
    <message>
        <source>Enable printing the document</source>
        <translation>Permitir imprimir el documento</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algoritmo</translation>
    </message>
    <message>
        <source>Encryption Algorithm</source>
        <translation>Algoritmo de cifrado</translation>
    </message>
    <message>
        <source>40-bit </source>
        <translation>40 bits </translation>
    </message>
    <message>
        <source>128-bit AES</source>
        <translation>AES de 128 bits</translation>
    </message>
    <message>
        <source>128-bit ARC-FOUR</source>
        <translation>ARC-FOUR de 128 bits</translation>
    </message>
    <message>
        <source>256-bit AES</source>
        <translation>AES de 256 bits</translation>
    </message>
    <message>
        <source>The RC4 choices (40-bit and ARC-FOUR) are weak; use them only for old readers.</source>
        <translation>RC4 (40 bits y ARC-FOUR) es débil; úselo solo para lectores de PDF antiguos.</translation>
    </message>
</context>
<context>
    <name>TUserDialogs</name>
    <message>
        <source>Save file</source>
        <translation>Guardar archivo</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot; cannot be read:
%2

Skip it and convert the other images?</source>
        <translation>No se puede leer la imagen «%1»:
%2

¿Omitirla y convertir las demás imágenes?</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Omitir</translation>
    </message>
    <message>
        <source>Skip &amp;All</source>
        <translation>Omitir &amp;todas</translation>
    </message>
</context>
<context>
    <name>TWaitDialog</name>
    <message>
        <source>Please wait...</source>
        <translation>Espere, por favor...</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Preparando...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Cancelling after the current image...</source>
        <translation>Cancelando tras la imagen actual...</translation>
    </message>
    <message>
        <source>Image %1 of %2</source>
        <translation>Imagen %1 de %2</translation>
    </message>
    <message>
        <source>, document %1, page %2</source>
        <translation>, documento %1, página %2</translation>
    </message>
    <message>
        <source>Recognising text in image %1 of %2</source>
        <translation>Reconociendo el texto de la imagen %1 de %2</translation>
    </message>
</context>
<context>
    <name>TWatermarkFontDialog</name>
    <message>
        <source>Font</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>Color...</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>TWatermarkPage</name>
    <message>
        <source>Watermark Settings</source>
        <translation>Configuración de marca de agua</translation>
    </message>
    <message>
        <source>Watermark settings for PDF</source>
        <translation>Configuración de marca de agua del PDF</translation>
    </message>
    <message>
        <source>Add watermarks to the document</source>
        <translation>Añadir marcas de agua al documento</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Text Watermarks</source>
        <translation>Marca de agua de texto</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Fuente...</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Prueba</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Contenido:</translation>
    </message>
    <message>
        <source>Image Watermarks</source>
        <translation>Marca de agua de imagen</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Ruta:</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Opacidad:</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>Rotación:</translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation>Desplazamientos</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Unidad:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Izquierda:</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Arriba:</translation>
    </message>
    <message>
        <source>Watermark picture</source>
        <translation>Imagen de marca de agua</translation>
    </message>
    <message>
        <source>Cannot use the %1</source>
        <translation>No se puede usar: %1</translation>
    </message>
</context>
<context>
    <name>TWelcomePage</name>
    <message>
        <source>Welcome</source>
        <translation>Bienvenido</translation>
    </message>
    <message>
        <source>New Profile...</source>
        <translation>Nuevo perfil...</translation>
    </message>
    <message>
        <source>Open Profile...</source>
        <translation>Abrir perfil...</translation>
    </message>
</context>
<context>
    <name>Units</name>
    <message>
        <source>Centimeters</source>
        <translation>Centímetros</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Milímetros</translation>
    </message>
    <message>
        <source>Inchs</source>
        <translation>Pulgadas</translation>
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
        <translation>pulg.</translation>
    </message>
</context>
</TS>
