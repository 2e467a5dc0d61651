#!/bin/sh
# Lists every #include that reaches from a lower layer of the source tree up
# into a higher one; exits 1 when there is any. The layers, lowest first:
# platform, interfaces, outside, engines, corebridge, lounge, skin, tools.
cd "$(dirname "$0")/.." || exit 2
rank() {
  case "$1" in
    platform) echo 0 ;; interfaces) echo 1 ;; outside) echo 2 ;; engines) echo 3 ;;
    corebridge) echo 4 ;; lounge) echo 5 ;; skin) echo 6 ;; tools) echo 7 ;; *) echo "" ;;
  esac
}
found=0
for layer in platform interfaces outside engines corebridge lounge skin tools; do
  own=$(rank "$layer")
  hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$layer" \
           --include='*.h' --include='*.cpp' --include='*.c' --include='*.hpp' 2>/dev/null)
  [ -z "$hits" ] && continue
  printf '%s\n' "$hits" | while IFS= read -r hit; do
    target=$(printf '%s' "$hit" | sed -E 's/^[^"]*"([a-z_]+)\/.*$/\1/')
    theirs=$(rank "$target")
    if [ -n "$theirs" ] && [ "$theirs" -gt "$own" ]; then
      echo "$hit"
    fi
  done
done | { while IFS= read -r line; do echo "$line"; found=1; done; [ "$found" = 0 ]; }
