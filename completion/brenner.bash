# bash completion for brenner(1), the Brennwerk flash programmer and EPROM reader.
# Installed as share/bash-completion/completions/brenner; may also be sourced directly.

_brenner()
{
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=
    if [ "$COMP_CWORD" -gt 0 ]; then
        prev=${COMP_WORDS[COMP_CWORD-1]}
    fi
    COMPREPLY=()

    case $prev in
        -f_read|-f_write|-f_verify|-f_update|-e_read|-rc)
            compopt -o filenames 2>/dev/null
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -- "$cur"))
            return 0
            ;;
        -p|-port)
            COMPREPLY=($(compgen -W '0 1 2 3' -- "$cur"))
            return 0
            ;;
        -s|-socket)
            COMPREPLY=($(compgen -W 'DIP32 PLCC32' -- "$cur"))
            return 0
            ;;
        -hardware)
            COMPREPLY=($(compgen -W 'RevD RevE RevF' -- "$cur"))
            return 0
            ;;
        -e_size)
            COMPREPLY=($(compgen -W '1 2 4 8 16 32 64 128 256 512 1024' -- "$cur"))
            return 0
            ;;
        -debug)
            # The level is optional, but the next argument is always taken as it.
            COMPREPLY=($(compgen -W '0 1 2 3 4 5' -- "$cur"))
            return 0
            ;;
        -adr|-len)
            # A decimal number; nothing to offer.
            return 0
            ;;
    esac

    local actions='-f_idlist -f_id -f_read -f_write -f_verify -f_update -f_erase -e_hardid -e_idlist -e_read'
    local others='-port -p -socket -s -hardware -adr -len -e_size -rc -debug -version -help -h'

    # Exactly one action per run: once one is on the line, offer no other.
    local word i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case " $actions " in
            *" $word "*) actions= ; break ;;
        esac
    done

    COMPREPLY=($(compgen -W "$actions $others" -- "$cur"))
    return 0
}

complete -F _brenner brenner
