<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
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
        <translation> バイト</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>Common Graphic Files</source>
        <translation>一般的な画像ファイル</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>すべてのファイル</translation>
    </message>
    <message>
        <source>TIFF Bitmap</source>
        <translation>TIFF ビットマップ</translation>
    </message>
    <message>
        <source>CompuServe Bitmap</source>
        <translation>CompuServe ビットマップ</translation>
    </message>
    <message>
        <source>JPEG Bitmap</source>
        <translation>JPEG ビットマップ</translation>
    </message>
    <message>
        <source>PaintBrush</source>
        <translation>PaintBrush</translation>
    </message>
    <message>
        <source>Windows Bitmap</source>
        <translation>Windows ビットマップ</translation>
    </message>
    <message>
        <source>Raw Bitmap</source>
        <translation>生ビットマップ</translation>
    </message>
    <message>
        <source>Windows Icon</source>
        <translation>Windows アイコン</translation>
    </message>
    <message>
        <source>Windows Cursor</source>
        <translation>Windows カーソル</translation>
    </message>
    <message>
        <source>Portable Network Graphics</source>
        <translation>Portable Network Graphics</translation>
    </message>
    <message>
        <source>DICOM Bitmap</source>
        <translation>DICOM ビットマップ</translation>
    </message>
    <message>
        <source>Windows Metafile</source>
        <translation>Windows メタファイル</translation>
    </message>
    <message>
        <source>Enhanced Windows Metafile</source>
        <translation>拡張 Windows メタファイル</translation>
    </message>
    <message>
        <source>Targa Bitmap</source>
        <translation>Targa ビットマップ</translation>
    </message>
    <message>
        <source>Portable Pixmap, GrayMap, BitMap</source>
        <translation>Portable Pixmap、GrayMap、BitMap</translation>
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
        <translation>JPEG 2000 コードストリーム</translation>
    </message>
    <message>
        <source>PostScript Level 2</source>
        <translation>PostScript レベル 2</translation>
    </message>
    <message>
        <source>Adobe PDF</source>
        <translation>Adobe PDF</translation>
    </message>
    <message>
        <source>Multipage PCX</source>
        <translation>マルチページ PCX</translation>
    </message>
    <message>
        <source>Camera RAW</source>
        <translation>カメラ RAW</translation>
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
        <translation>WebP 画像</translation>
    </message>
    <message>
        <source>HEIF Image</source>
        <translation>HEIF 画像</translation>
    </message>
    <message>
        <source>AVIF Image</source>
        <translation>AVIF 画像</translation>
    </message>
    <message>
        <source>JPEG XL Image</source>
        <translation>JPEG XL 画像</translation>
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
        <translation>コンバーター プロファイル</translation>
    </message>
    <message>
        <source>PDF Document</source>
        <translation>PDF 文書</translation>
    </message>
</context>
<context>
    <name>ImageListModel</name>
    <message>
        <source> Path</source>
        <translation> パス</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解像度</translation>
    </message>
</context>
<context>
    <name>ImagePresets</name>
    <message>
        <source>Screen (96 ppi)</source>
        <translation>画面 (96 ppi)</translation>
    </message>
    <message>
        <source>Print (300 ppi, quality 90)</source>
        <translation>印刷 (300 ppi、品質 90)</translation>
    </message>
    <message>
        <source>Archive (full resolution)</source>
        <translation>保存用 (元の解像度)</translation>
    </message>
    <message>
        <source>Small (150 ppi, quality 75)</source>
        <translation>小 (150 ppi、品質 75)</translation>
    </message>
</context>
<context>
    <name>Languages</name>
    <message>
        <source>Arabic</source>
        <translation>アラビア語</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>チェコ語</translation>
    </message>
    <message>
        <source>Chinese (simplified)</source>
        <translation>中国語 (簡体字)</translation>
    </message>
    <message>
        <source>Chinese (traditional)</source>
        <translation>中国語 (繁体字)</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>デンマーク語</translation>
    </message>
    <message>
        <source>German</source>
        <translation>ドイツ語</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>ギリシャ語</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>エストニア語</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>フィンランド語</translation>
    </message>
    <message>
        <source>French</source>
        <translation>フランス語</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>ヘブライ語</translation>
    </message>
    <message>
        <source>Hindi</source>
        <translation>ヒンディー語</translation>
    </message>
    <message>
        <source>Croatian</source>
        <translation>クロアチア語</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>ハンガリー語</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>イタリア語</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>韓国語</translation>
    </message>
    <message>
        <source>Latvian</source>
        <translation>ラトビア語</translation>
    </message>
    <message>
        <source>Lithuanian</source>
        <translation>リトアニア語</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>オランダ語</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>ノルウェー語</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>ポーランド語</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>ポルトガル語</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>ルーマニア語</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>ロシア語</translation>
    </message>
    <message>
        <source>Slovak</source>
        <translation>スロバキア語</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>スペイン語</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>スウェーデン語</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>トルコ語</translation>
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
        <translation>6 3/4 レター</translation>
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
        <translation>C サイズ</translation>
    </message>
    <message>
        <source>D size sheet</source>
        <translation>D サイズ</translation>
    </message>
    <message>
        <source>E size sheet</source>
        <translation>E サイズ</translation>
    </message>
    <message>
        <source>Executive</source>
        <translation>エグゼクティブ</translation>
    </message>
    <message>
        <source>Folio</source>
        <translation>フォリオ</translation>
    </message>
    <message>
        <source>Ledger</source>
        <translation>レジャー</translation>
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
        <translation>クォート</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>ステートメント</translation>
    </message>
    <message>
        <source>Super A</source>
        <translation>スーパー A</translation>
    </message>
    <message>
        <source>Super B</source>
        <translation>スーパー B</translation>
    </message>
    <message>
        <source>Tabloid</source>
        <translation>タブロイド</translation>
    </message>
    <message>
        <source>Notepaper</source>
        <translation>ノート用紙</translation>
    </message>
    <message>
        <source>Envelope</source>
        <translation>封筒</translation>
    </message>
    <message>
        <source>Envelope #10</source>
        <translation>封筒 #10</translation>
    </message>
    <message>
        <source>Envelope #11</source>
        <translation>封筒 #11</translation>
    </message>
    <message>
        <source>Envelope #12</source>
        <translation>封筒 #12</translation>
    </message>
    <message>
        <source>Envelope #14</source>
        <translation>封筒 #14</translation>
    </message>
    <message>
        <source>Envelope #9</source>
        <translation>封筒 #9</translation>
    </message>
    <message>
        <source>Letter paper</source>
        <translation>レター</translation>
    </message>
    <message>
        <source>Legal paper</source>
        <translation>リーガル</translation>
    </message>
</context>
<context>
    <name>SettingsProblem</name>
    <message>
        <source>Password encryption: &quot;%1&quot; is ticked, but only one of the password and its repeat is filled in.</source>
        <translation>パスワードによる暗号化: 「%1」がオンですが、パスワードと確認用パスワードの片方しか入力されていません。</translation>
    </message>
    <message>
        <source>Password encryption: &quot;%1&quot; is ticked, but the password and its repeat do not match.</source>
        <translation>パスワードによる暗号化: 「%1」がオンですが、パスワードと確認用パスワードが一致しません。</translation>
    </message>
    <message>
        <source>Password encryption: the password of &quot;%1&quot; has characters that %2 cannot keep (it takes Western European letters only); 256-bit AES takes any Unicode password.</source>
        <translation>パスワードによる暗号化: 「%1」のパスワードには %2 では保持できない文字が含まれています（西ヨーロッパの文字のみ使用できます）。256 ビット AES ではどの Unicode のパスワードも使用できます。</translation>
    </message>
    <message>
        <source>PDF/A-2b cannot be password protected: turn off either &quot;PDF/A-2b (for archiving)&quot; or the password encryption.</source>
        <translation>PDF/A-2b はパスワードで保護できません。「PDF/A-2b（長期保存用）」かパスワードによる暗号化のどちらかをオフにしてください。</translation>
    </message>
</context>
<context>
    <name>TAboutDialog</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <source>WebSite:</source>
        <translation>Web サイト:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>メール:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>TActions</name>
    <message>
        <source>New Profile...</source>
        <translation>新規プロファイル...</translation>
    </message>
    <message>
        <source>Open Profile...</source>
        <translation>プロファイルを開く...</translation>
    </message>
    <message>
        <source>Save Profile</source>
        <translation>プロファイルを保存</translation>
    </message>
    <message>
        <source>Save Profile as...</source>
        <translation>名前を付けてプロファイルを保存...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>画像を追加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>リスト表示</translation>
    </message>
    <message>
        <source>Thumb View</source>
        <translation>サムネイル表示</translation>
    </message>
    <message>
        <source>Color Scheme - Blue</source>
        <translation>配色 - 青</translation>
    </message>
    <message>
        <source>Color Scheme - Silver</source>
        <translation>配色 - シルバー</translation>
    </message>
    <message>
        <source>Color Scheme - Black</source>
        <translation>配色 - 黒</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>&amp;Convert Now!</source>
        <translation>今すぐ変換(&amp;C)</translation>
    </message>
    <message>
        <source>Website...</source>
        <translation>Web サイト...</translation>
    </message>
    <message>
        <source>Online...</source>
        <translation>オンライン...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>バージョン情報...</translation>
    </message>
</context>
<context>
    <name>TColorSwatch</name>
    <message>
        <source>Blue Color Scheme</source>
        <translation>青の配色</translation>
    </message>
    <message>
        <source>Silver Color Scheme</source>
        <translation>シルバーの配色</translation>
    </message>
    <message>
        <source>Black Color Scheme</source>
        <translation>黒の配色</translation>
    </message>
</context>
<context>
    <name>TGeneralPage</name>
    <message>
        <source>General Settings</source>
        <translation>全般設定</translation>
    </message>
    <message>
        <source>General settings for PDF</source>
        <translation>PDF の全般設定</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>Build to Single PDF file</source>
        <translation>1 つの PDF ファイルに作成</translation>
    </message>
    <message>
        <source>Build to individual PDF files</source>
        <translation>個別の PDF ファイルに作成</translation>
    </message>
    <message>
        <source>Output path:</source>
        <translation>出力先:</translation>
    </message>
    <message>
        <source>Overwrite existing file without confirmation</source>
        <translation>確認せずに既存のファイルを上書き</translation>
    </message>
    <message>
        <source>Use default filename and save to default folder</source>
        <translation>既定の名前で既定のフォルダーに保存</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>確認する</translation>
    </message>
    <message>
        <source>When filename exist:</source>
        <translation>同名のファイルがある場合:</translation>
    </message>
    <message>
        <source>Open the directory when conversion completes</source>
        <translation>変換の完了後にフォルダーを開く</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Add Information to the Document</source>
        <translation>文書に情報を追加</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>タイトル:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>件名:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>作成者:</translation>
    </message>
    <message>
        <source>Keywords:</source>
        <translation>キーワード:</translation>
    </message>
    <message>
        <source>PDF/A-2b (for archiving)</source>
        <translation>PDF/A-2b（長期保存用）</translation>
    </message>
    <message>
        <source>Writes PDF/A-2b: every font embedded, an sRGB colour profile and metadata for long-term archiving. It cannot be password protected.</source>
        <translation>PDF/A-2b を書き出します。すべてのフォントを埋め込み、sRGB カラープロファイルと長期保存用のメタデータを付けます。パスワードで保護することはできません。</translation>
    </message>
</context>
<context>
    <name>TImageAdder</name>
    <message>
        <source>; skipped</source>
        <translation>; スキップしました</translation>
    </message>
</context>
<context>
    <name>TImagesPage</name>
    <message>
        <source>Add Images</source>
        <translation>画像を追加</translation>
    </message>
    <message>
        <source>Add images to convert</source>
        <translation>変換する画像を追加</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>追加...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>MoveUp</source>
        <translation>上へ</translation>
    </message>
    <message>
        <source>MoveDown</source>
        <translation>下へ</translation>
    </message>
    <message>
        <source>List view</source>
        <translation>リスト表示</translation>
    </message>
    <message>
        <source>Thumb view</source>
        <translation>サムネイル表示</translation>
    </message>
</context>
<context>
    <name>TLayoutPage</name>
    <message>
        <source>Layout Settings</source>
        <translation>レイアウト設定</translation>
    </message>
    <message>
        <source>Layout settings for PDF</source>
        <translation>PDF のレイアウト設定</translation>
    </message>
    <message>
        <source>Page Region</source>
        <translation>ページ領域</translation>
    </message>
    <message>
        <source>Row Count</source>
        <translation>行数</translation>
    </message>
    <message>
        <source>Column Count</source>
        <translation>列数</translation>
    </message>
    <message>
        <source>Image Border</source>
        <translation>画像の周囲</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Around Space</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>Image Argument</source>
        <translation>画像オプション</translation>
    </message>
    <message>
        <source>Auto Fit</source>
        <translation>自動調整</translation>
    </message>
    <message>
        <source>Split Multi Frame Image</source>
        <translation>マルチフレーム画像を分割</translation>
    </message>
    <message>
        <source>Keep full resolution</source>
        <translation>元の解像度を維持</translation>
    </message>
    <message>
        <source>The images keep their own pixels, placed as large as without it; JPEG files go into the PDF unchanged</source>
        <translation>画像は元のピクセルのまま、このオプションなしと同じ大きさで配置されます。JPEG ファイルはそのまま PDF に入ります</translation>
    </message>
    <message>
        <source>Image Output</source>
        <translation>画像の出力</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Sets the resolution of the Page page, the JPEG quality and full resolution at once</source>
        <translation>ページ設定の解像度、JPEG 品質、元の解像度をまとめて設定します</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Auto: 100 with Auto Fit, 90 with a scale</source>
        <translation>自動: 自動調整では 100、拡大率指定では 90</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG 品質</translation>
    </message>
    <message>
        <source>From the pixel sizes of the listed images; photographs assumed</source>
        <translation>リスト内の画像のピクセル サイズから推定 (写真を想定)</translation>
    </message>
    <message>
        <source>Estimated size: no images listed</source>
        <translation>推定サイズ: 画像がありません</translation>
    </message>
    <message>
        <source>Estimated size: about %1</source>
        <translation>推定サイズ: 約 %1</translation>
    </message>
    <message>
        <source> (%1 of %2 images)</source>
        <translation> (%2 枚中 %1 枚)</translation>
    </message>
</context>
<context>
    <name>TLayoutPreview</name>
    <message>
        <source>Image</source>
        <translation>画像</translation>
    </message>
</context>
<context>
    <name>TMainWindow</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Convert Now!</source>
        <translation>今すぐ変換</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>ツールバー</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Web サイト</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>Remove Selected Images</source>
        <translation>選択した画像を削除</translation>
    </message>
    <message>
        <source>Clear Images</source>
        <translation>画像をすべて削除</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Build</source>
        <translation>変換(&amp;B)</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>ソフトウェア</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; already exists. Do you want to overwrite this file?</source>
        <translation>ファイル「%1」は既に存在します。上書きしますか?</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>the file holds no profile</source>
        <translation>ファイルにプロファイルがありません</translation>
    </message>
    <message>
        <source>Open Profile</source>
        <translation>プロファイルを開く</translation>
    </message>
    <message>
        <source>Cannot open the profile &quot;%1&quot;: %2</source>
        <translation>プロファイル「%1」を開けません: %2</translation>
    </message>
    <message>
        <source>New Profile</source>
        <translation>新規プロファイル</translation>
    </message>
    <message>
        <source>Cannot write the profile &quot;%1&quot;: %2</source>
        <translation>プロファイル「%1」を書き込めません: %2</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>ファイルの保存</translation>
    </message>
    <message>
        <source>Cannot save the profile &quot;%1&quot;: %2</source>
        <translation>プロファイル「%1」を保存できません: %2</translation>
    </message>
    <message>
        <source>File is saved successfully!</source>
        <translation>ファイルを保存しました。</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... ほか %1 件</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>画像を追加</translation>
    </message>
    <message>
        <source>These files were not added:
%1</source>
        <translation>次のファイルは追加されませんでした:
%1</translation>
    </message>
    <message>
        <source>Cannot use the %1; pages are written without it.</source>
        <translation>使用できません: %1。ページは透かし画像なしで書き出されます。</translation>
    </message>
    <message>
        <source>The conversion failed.
%1</source>
        <translation>変換に失敗しました。
%1</translation>
    </message>
    <message>
        <source>These images could not be read and were left out:</source>
        <translation>次の画像は読み込めなかったため除外されました:</translation>
    </message>
    <message>
        <source>Conversion failed</source>
        <translation>変換に失敗しました</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>変換が完了しました</translation>
    </message>
    <message>
        <source>%1 is written.</source>
        <translation>%1 を書き出しました。</translation>
    </message>
    <message numerus="yes">
        <source>%n PDF files are written.</source>
        <translation>
            <numerusform>%n 個の PDF ファイルを書き出しました。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TMarginsBox</name>
    <message>
        <source>Margins</source>
        <translation>余白</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>上:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>右:</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>下:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>左:</translation>
    </message>
    <message>
        <source>Space left free on each side of the page, in the page unit; the images are laid out inside it</source>
        <translation>ページの各辺に空けておく間隔 (ページの単位)。画像はその内側に配置されます</translation>
    </message>
</context>
<context>
    <name>TNavigator</name>
    <message>
        <source>Navigator</source>
        <translation>ナビゲーター</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>全般設定</translation>
    </message>
    <message>
        <source>Page Settings</source>
        <translation>ページ設定</translation>
    </message>
    <message>
        <source>Layout Settings</source>
        <translation>レイアウト設定</translation>
    </message>
    <message>
        <source>Watermark Settings</source>
        <translation>透かし設定</translation>
    </message>
    <message>
        <source>Security Settings</source>
        <translation>セキュリティ設定</translation>
    </message>
    <message>
        <source>Text Recognition</source>
        <translation>文字認識</translation>
    </message>
</context>
<context>
    <name>TPageLookBox</name>
    <message>
        <source>Placement and Labels</source>
        <translation>配置とラベル</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Where each image sits in its cell</source>
        <translation>セル内での各画像の位置</translation>
    </message>
    <message>
        <source>Image position</source>
        <translation>画像の位置</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Name without extension</source>
        <translation>拡張子なしの名前</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>番号</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Captions and page numbers are written in the watermark&apos;s font at this size</source>
        <translation>キャプションとページ番号は透かしのフォントでこのサイズで書き込まれます</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>キャプション</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>文字サイズ</translation>
    </message>
    <message>
        <source>Page {n} of {N}</source>
        <translation>{n} / {N} ページ</translation>
    </message>
    <message>
        <source>{n} is the page&apos;s number, {N} the number of pages</source>
        <translation>{n} はページ番号、{N} は総ページ数</translation>
    </message>
    <message>
        <source>Bottom centre</source>
        <translation>下中央</translation>
    </message>
    <message>
        <source>Page numbers</source>
        <translation>ページ番号</translation>
    </message>
    <message>
        <source>Numbers at</source>
        <translation>番号の位置</translation>
    </message>
    <message>
        <source>A bookmark for each file</source>
        <translation>ファイルごとにしおりを作成</translation>
    </message>
    <message>
        <source>The PDF opens with a list of the files, each leading to its first page</source>
        <translation>PDF はファイルの一覧付きで開き、各項目はそのファイルの最初のページへ移動します</translation>
    </message>
</context>
<context>
    <name>TPageSettingsPage</name>
    <message>
        <source>Page Settings</source>
        <translation>ページ設定</translation>
    </message>
    <message>
        <source>Page settings for PDF</source>
        <translation>PDF のページ設定</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Predefined</source>
        <translation>定型</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>幅:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高さ:</translation>
    </message>
    <message>
        <source>Same as image</source>
        <translation>画像と同じ</translation>
    </message>
    <message>
        <source>Each page as large as its image at the image&apos;s own resolution; only with one image per page</source>
        <translation>各ページを画像自身の解像度での画像の大きさにします (1 ページに画像 1 枚のときのみ)</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>単位</translation>
    </message>
    <message>
        <source>Page unit:</source>
        <translation>ページの単位:</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>向き</translation>
    </message>
    <message>
        <source>Portait</source>
        <translation>縦</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>横</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Each page turned to suit its first image</source>
        <translation>各ページを最初の画像に合わせて回転</translation>
    </message>
    <message>
        <source>Graphic</source>
        <translation>グラフィック</translation>
    </message>
    <message>
        <source>Apply to images</source>
        <translation>画像に適用</translation>
    </message>
    <message>
        <source>Images are resampled to this many pixels per inch of their printed size, never above their own pixels; when not ticked they get 96</source>
        <translation>画像は印刷サイズ 1 インチあたりこのピクセル数に再サンプリングされます (元のピクセル数は超えません)。オフのときは 96 です</translation>
    </message>
    <message>
        <source>Scale (%):</source>
        <translation>拡大率 (%):</translation>
    </message>
    <message>
        <source>Resolution (%1~%2 %3):</source>
        <translation>解像度 (%1~%2 %3):</translation>
    </message>
</context>
<context>
    <name>TRecognitionPage</name>
    <message>
        <source>Text Recognition</source>
        <translation>文字認識</translation>
    </message>
    <message>
        <source>Searchable text recognised in every image</source>
        <translation>すべての画像で文字を認識し、検索可能なテキストにします</translation>
    </message>
    <message>
        <source>Make the text searchable</source>
        <translation>テキストを検索可能にする</translation>
    </message>
    <message>
        <source>Languages of the text:</source>
        <translation>テキストの言語:</translation>
    </message>
    <message>
        <source>Turn pages upright</source>
        <translation>ページの向きを補正</translation>
    </message>
    <message>
        <source>Straighten pages</source>
        <translation>ページの傾きを補正</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Text recognition is not available: Tesseract or its language data is not installed (Debian: tesseract-ocr-eng and the other tesseract-ocr-LANG packages).</source>
        <translation>文字認識は利用できません: Tesseract またはその言語データがインストールされていません (Debian: tesseract-ocr-eng およびその他の tesseract-ocr-LANG パッケージ)。</translation>
    </message>
    <message numerus="yes">
        <source>%n language(s) installed. Others come with the Debian packages tesseract-ocr-LANG.</source>
        <translation>
            <numerusform>%n 個の言語がインストールされています。その他の言語は Debian パッケージ tesseract-ocr-LANG で追加できます。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSecurityPage</name>
    <message>
        <source>Security Settings</source>
        <translation>セキュリティ設定</translation>
    </message>
    <message>
        <source>Security settings for PDF</source>
        <translation>PDF のセキュリティ設定</translation>
    </message>
    <message>
        <source>Enabled Password Encryption</source>
        <translation>パスワードによる暗号化を有効にする</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Need password to open document</source>
        <translation>文書を開くときにパスワードを要求</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>パスワード:</translation>
    </message>
    <message>
        <source>Repeat password:</source>
        <translation>パスワードの確認:</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>権限</translation>
    </message>
    <message>
        <source>Need password to edit document</source>
        <translation>文書の編集にパスワードを要求</translation>
    </message>
    <message>
        <source>Enable copying of text, image and other context</source>
        <translation>テキスト、画像、その他の内容のコピーを許可</translation>
    </message>
    <message>
        <source>Enable printing the document</source>
        <translation>文書の印刷を許可</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>アルゴリズム</translation>
    </message>
    <message>
        <source>Encryption Algorithm</source>
        <translation>暗号化アルゴリズム</translation>
    </message>
    <message>
        <source>40-bit </source>
        <translation>40 ビット </translation>
    </message>
    <message>
        <source>128-bit AES</source>
        <translation>128 ビット AES</translation>
    </message>
    <message>
        <source>128-bit ARC-FOUR</source>
        <translation>128 ビット ARC-FOUR</translation>
    </message>
    <message>
        <source>256-bit AES</source>
        <translation>256 ビット AES</translation>
    </message>
    <message>
        <source>The RC4 choices (40-bit and ARC-FOUR) are weak; use them only for old readers.</source>
        <translation>RC4 (40 ビットと ARC-FOUR) は脆弱なため、古い PDF リーダー専用です。</translation>
    </message>
</context>
<context>
    <name>TUserDialogs</name>
    <message>
        <source>Save file</source>
        <translation>ファイルの保存</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot; cannot be read:
%2

Skip it and convert the other images?</source>
        <translation>画像「%1」を読み込めません:
%2

この画像をスキップして他の画像を変換しますか?</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>スキップ(&amp;S)</translation>
    </message>
    <message>
        <source>Skip &amp;All</source>
        <translation>すべてスキップ(&amp;A)</translation>
    </message>
</context>
<context>
    <name>TWaitDialog</name>
    <message>
        <source>Please wait...</source>
        <translation>お待ちください...</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>準備中...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Cancelling after the current image...</source>
        <translation>現在の画像の処理後にキャンセルします...</translation>
    </message>
    <message>
        <source>Image %1 of %2</source>
        <translation>画像 %1 / %2</translation>
    </message>
    <message>
        <source>, document %1, page %2</source>
        <translation>、文書 %1、ページ %2</translation>
    </message>
    <message>
        <source>Recognising text in image %1 of %2</source>
        <translation>画像 %1 / %2 のテキストを認識しています</translation>
    </message>
</context>
<context>
    <name>TWatermarkFontDialog</name>
    <message>
        <source>Font</source>
        <translation>フォント</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>色...</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>色:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
</context>
<context>
    <name>TWatermarkPage</name>
    <message>
        <source>Watermark Settings</source>
        <translation>透かし設定</translation>
    </message>
    <message>
        <source>Watermark settings for PDF</source>
        <translation>PDF の透かし設定</translation>
    </message>
    <message>
        <source>Add watermarks to the document</source>
        <translation>文書に透かしを追加</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Text Watermarks</source>
        <translation>テキストの透かし</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>フォント...</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>サンプル</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>内容:</translation>
    </message>
    <message>
        <source>Image Watermarks</source>
        <translation>画像の透かし</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>パス:</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>不透明度:</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>回転:</translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation>オフセット</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>単位:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>左:</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>上:</translation>
    </message>
    <message>
        <source>Watermark picture</source>
        <translation>透かし画像</translation>
    </message>
    <message>
        <source>Cannot use the %1</source>
        <translation>使用できません: %1</translation>
    </message>
</context>
<context>
    <name>TWelcomePage</name>
    <message>
        <source>Welcome</source>
        <translation>ようこそ</translation>
    </message>
    <message>
        <source>New Profile...</source>
        <translation>新規プロファイル...</translation>
    </message>
    <message>
        <source>Open Profile...</source>
        <translation>プロファイルを開く...</translation>
    </message>
</context>
<context>
    <name>Units</name>
    <message>
        <source>Centimeters</source>
        <translation>センチメートル</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>ミリメートル</translation>
    </message>
    <message>
        <source>Inchs</source>
        <translation>インチ</translation>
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
        <translation>インチ</translation>
    </message>
</context>
</TS>
