# Prints "file:line: Class::name" for each private data member of a class or struct
# whose name takes no m_ (s_ is also accepted for a static). Constants (constexpr) are
# named as constants and are left alone. It reads declarations one line at a time, as
# .clang-format lays them out; what it cannot read as one (a member split over lines)
# it passes over rather than guessing.
#   awk -f tools/unprefixed-members.awk FILE...

function reset_file() {
    depth = 0
    classes = 0
    in_comment = 0
}

# The text a line declares, without comments, strings and template arguments.
function code_of(line,    text) {
    text = line
    if (in_comment) {
        if (index(text, "*/") == 0)
            return ""
        sub(/^.*\*\//, "", text)
        in_comment = 0
    }
    gsub(/\/\*[^*]*\*\//, "", text)
    if (index(text, "/*") > 0) {
        sub(/\/\*.*$/, "", text)
        in_comment = 1
    }
    gsub(/"([^"\\]|\\.)*"/, "\"\"", text)
    gsub(/'([^'\\]|\\.)*'/, "' '", text)
    sub(/\/\/.*$/, "", text)
    return text
}

function braces(text,    opened, closed, copy) {
    copy = text
    opened = gsub(/\{/, "{", copy)
    closed = gsub(/\}/, "}", copy)
    return opened - closed
}

# The names a member declaration introduces ("int a = 0, b = 0;" gives a and b).
function report_declarators(text, class_name,    n, parts, i, part, name) {
    # Initialisers go first: whatever follows = or { up to the next comma at this level.
    while (gsub(/\{[^{}]*\}/, "", text) > 0) { }
    while (gsub(/\([^()]*\)/, "", text) > 0) { }
    gsub(/=[^,;]*/, "", text)
    gsub(/\[[^]]*\]/, "", text)
    sub(/;[ \t]*$/, "", text)
    n = split(text, parts, ",")
    for (i = 1; i <= n; i++) {
        part = parts[i]
        sub(/[ \t]+$/, "", part)
        if (!match(part, /[A-Za-z_][A-Za-z0-9_]*$/))
            continue
        name = substr(part, RSTART, RLENGTH)
        if (name ~ /^(m|s)_/ || (class_name "::" name) in exempt)
            continue
        printf "%s:%d: %s::%s\n", FILENAME, FNR, class_name, name
    }
}

function consider_member(text, class_name,    bare) {
    bare = text
    sub(/^[ \t]+/, "", bare)
    if (bare !~ /;[ \t]*$/)
        return
    if (bare ~ /^(using|typedef|friend|return|enum|class|struct|union|template|static_assert|namespace)[ \t]/)
        return
    if (bare ~ /(^|[ \t])constexpr[ \t]/)
        return
    # Template arguments may hold anything (a function type, commas); they name no member.
    while (gsub(/<[^<>]*>/, "", bare) > 0) { }
    # A declaration with parentheses before any initialiser is a function, not data.
    if (bare ~ /^[^={]*\(/)
        return
    if (bare ~ /operator/)
        return
    report_declarators(bare, class_name)
}

BEGIN {
    if (exemptions != "") {
        while ((getline entry < exemptions) > 0) {
            sub(/#.*$/, "", entry)
            gsub(/[ \t]/, "", entry)
            if (entry != "")
                exempt[entry] = 1
        }
        close(exemptions)
    }
}

FNR == 1 { reset_file() }

{
    text = code_of($0)
    if (text ~ /^[ \t]*#/)
        next
    head = text
    sub(/^[ \t]*(template[ \t]*<.*>[ \t]*)?/, "", head)
    starts_class = 0
    if (head ~ /^(class|struct)[ \t]+[A-Za-z_]/ && head !~ /;[ \t]*$/ && head !~ /^(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*\*/) {
        name = head
        sub(/^(class|struct)[ \t]+/, "", name)
        # "class [[nodiscard]] Name", "struct alignas(8) Name"
        sub(/^(\[\[[^]]*\]\][ \t]*|alignas\([^)]*\)[ \t]*)*/, "", name)
        match(name, /^[A-Za-z_][A-Za-z0-9_]*/)
        name = substr(name, RSTART, RLENGTH)
        classes++
        class_name[classes] = name
        class_access[classes] = (head ~ /^class/) ? "private" : "public"
        class_depth[classes] = depth + 1
        class_open[classes] = (index(text, "{") > 0)
        starts_class = 1
    }
    if (classes > 0 && !starts_class && !class_open[classes] && index(text, "{") > 0) {
        class_open[classes] = 1
        class_depth[classes] = depth + 1
    }
    if (classes > 0 && !starts_class && depth == class_depth[classes] && class_open[classes]) {
        if (match(text, /^[ \t]*(public|protected|private)[ \t]*:/)) {
            access = text
            sub(/^[ \t]*/, "", access)
            sub(/[ \t]*:.*$/, "", access)
            class_access[classes] = access
        } else if (class_access[classes] == "private") {
            consider_member(text, class_name[classes])
        }
    }
    depth += braces(text)
    while (classes > 0 && class_open[classes] && depth < class_depth[classes])
        classes--
}
