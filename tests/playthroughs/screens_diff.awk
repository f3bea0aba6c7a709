# awk -f screens_diff.awk EXPECTED ACTUAL: the flips whose digest changed,
# appeared or went missing between two digest files ("FLIP DIGEST" lines).
NR == FNR { old[$1] = $2; order[++n] = $1; next }
{ now[$1] = $2; if (!($1 in old)) order[++n] = $1 }
END {
  for (i = 1; i <= n; i++) {
    f = order[i]
    if (!(f in now)) print "  flip " f ": " old[f] " -> (none)"
    else if (!(f in old)) print "  flip " f ": (none) -> " now[f]
    else if (old[f] != now[f]) print "  flip " f ": " old[f] " -> " now[f]
  }
}
