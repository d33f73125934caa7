# bash completion for zembrask-convert: options, their fixed values, and image files and
# folders as inputs.

_zembrask_convert_files() {
    # $1: extensions separated by |, matched in lower or upper case; folders always.
    local cur=$2 restore
    restore=$(shopt -p extglob)
    shopt -s extglob
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "!*.@($1|${1^^})" -- "$cur"))
    eval "$restore"
}

_zembrask_convert() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local images='tif|tiff|fax|g3n|g3f|xif|gif|jpg|jpeg|jpe|jif|jfif|pcx|bmp|dib|rle|ico|cur'
    images+='|png|dcm|dic|dicom|v2|wmf|emf|tga|targa|vda|icb|vst|pix|tpic|pxm|ppm|pgm|pbm|pnm'
    images+='|pam|wbmp|jp2|jpg2|j2k|jpc|j2c|dcx|crw|cr2|nef|raw|pef|raf|x3f|bay|orf|srf|mrw'
    images+='|dcr|sr2|dng|arw|nrw|rw2|cr3|kdc|k25|psd|psb|wdp|hdp|jxr|webp|heic|heif|hif|avif'
    images+='|avifs|jxl'
    local options='-o --output -p --profile --save-profile --individual --if-exists
        --page-size --portrait --landscape --grid --space --fit --scale --no-split --no-rotate
        --skip-unreadable --full-resolution --resolution --quality --title --subject --author
        --keywords --watermark-text --watermark-font --watermark-size --watermark-style
        --watermark-color --watermark-image --opacity --rotation --offset --offset-unit
        --encrypt --user-password-file --owner-password-file --allow-print --allow-copy
        --align --orientation --margin --margins --caption --caption-size --page-numbers
        --page-numbers-at --bookmarks --pdfa --ocr --ocr-rotate --ocr-deskew --ocr-text
        --list-ocr-languages --progress --quiet -h --help --version'
    COMPREPLY=()
    case $prev in
    -o | --output) _zembrask_convert_files pdf "$cur"; return ;;
    -p | --profile | --save-profile) _zembrask_convert_files xml "$cur"; return ;;
    --watermark-image) _zembrask_convert_files "$images" "$cur"; return ;;
    --user-password-file | --owner-password-file)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --if-exists) COMPREPLY=($(compgen -W 'overwrite timestamp ask' -- "$cur")); return ;;
    --page-size)
        COMPREPLY=($(compgen -W 'letter legal ledger tabloid a3 a4 a5 b4 b5 executive image' \
            -- "$cur"))
        return
        ;;
    --align)
        COMPREPLY=($(compgen -W 'top-left top top-right left center right bottom-left bottom
            bottom-right' -- "$cur"))
        return
        ;;
    --orientation) COMPREPLY=($(compgen -W 'portrait landscape auto' -- "$cur")); return ;;
    --caption) COMPREPLY=($(compgen -W 'name stem number none' -- "$cur")); return ;;
    --page-numbers-at) COMPREPLY=($(compgen -W 'center right' -- "$cur")); return ;;
    --ocr)
        # Installed Tesseract languages, joined with "+": complete the word after the last one.
        local done=${cur%"${cur##*+}"} languages
        languages=$(zembrask-convert --list-ocr-languages 2>/dev/null | awk '{print $1}')
        COMPREPLY=($(compgen -P "$done" -W "$languages" -- "${cur##*+}"))
        return
        ;;
    --ocr-text)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --quality) COMPREPLY=($(compgen -W 'auto' -- "$cur")); return ;;
    --watermark-style)
        # A comma-separated set: complete the word after the last comma.
        local done=${cur%"${cur##*,}"}
        COMPREPLY=($(compgen -P "$done" -W 'regular bold italic underline strikeout' \
            -- "${cur##*,}"))
        return
        ;;
    --offset-unit) COMPREPLY=($(compgen -W 'in cm mm' -- "$cur")); return ;;
    --encrypt) COMPREPLY=($(compgen -W 'rc4-40 rc4-128 aes-128 aes-256' -- "$cur")); return ;;
    --grid | --space | --scale | --resolution | --title | --subject | --author | --keywords | \
        --watermark-text | --watermark-font | --watermark-size | --watermark-color | \
        --opacity | --rotation | --offset | --margin | --margins | --caption-size | \
        --page-numbers)
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _zembrask_convert_files "$images" "$cur"
}

complete -F _zembrask_convert zembrask-convert
