select 'abc from X where Y = :p /* open
